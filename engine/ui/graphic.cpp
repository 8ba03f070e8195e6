/*
 * Caches a graphic's vertices and rebuilds them on demand, then passes them through the modifiers
 * on the same object.
 */
#include "engine/ui/graphic.h"

#include "engine/core/asset_error.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_assets.h"

namespace Engine {

void Graphic::ReadFields(FieldReader& reader) {
  reader.Read("_color", _color);
  reader.Read("_raycastTarget", _raycastTarget);
}

void Graphic::ReadTexture(FieldReader& reader, std::string_view field, std::shared_ptr<Texture>& out) {
  RenderAssets::ReadTexture(reader, field, out);
}

void Graphic::SetColor(const Rgba& color) {
  if (color == _color) return;
  _color = color;
  _dirty = true;
}

const UiMesh& Graphic::Mesh(const UiMeshContext& context) {
  // Only the rectangle in the graphic's own space and the scale are compared, so moving the
  // graphic alone does not rebuild it.
  if (!_dirty && !MeshOutdated() && context.Rect == _built.Rect && context.ScaleFactor == _built.ScaleFactor) {
    return _mesh;
  }
  _mesh.Clear();
  PopulateMesh(_mesh, context);
  _built = context;
  _dirty = false;
  // Modifiers run in component order, each on the result of the one before; disabled ones and
  // those being destroyed are left out.
  for (const auto& c : Owner().Components()) {
    if (c.get() == this || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    if (auto* modifier = dynamic_cast<IMeshModifier*>(c.get())) modifier->ModifyMesh(_mesh);
  }
  return _mesh;
}

void BaseMeshEffect::SetVerticesDirty() const {
  if (Graphic* graphic = TargetGraphic()) graphic->SetVerticesDirty();
}

}  // namespace Engine
