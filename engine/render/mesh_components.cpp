/*
 * Registers the mesh components, reads their asset fields and gives a renderer its private
 * material on demand.
 */
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"

namespace Engine {

REGISTER_COMPONENT(MeshFilter, "MeshFilter");
REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshFilter::ReadFields(FieldReader& reader) { reader.Read("_mesh", _mesh); }

void MeshRenderer::ReadFields(FieldReader& reader) { reader.Read("_material", _material); }

const std::shared_ptr<Material>& MeshRenderer::Material() {
  // Once copied, later calls return the same copy until SetSharedMaterial clears the flag; a null
  // material stays null.
  if (_material && !_ownsMaterial) {
    _material = _material->Copy();
    _ownsMaterial = true;
  }
  return _material;
}

}  // namespace Engine
