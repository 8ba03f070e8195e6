/*
 * Turns a sprite's texture, colour and scale into a quad and an unlit material, and leaves the
 * drawing to the mesh renderer it derives from. Values set before waking are only stored; waking
 * builds both parts from them. Afterwards a new sprite rebuilds both, while a new colour only
 * changes the current material.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_assets.h"

namespace Engine {

REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer");

namespace {

// An upright quad of the size, centred, its front (clockwise as seen) toward -z.
std::shared_ptr<Mesh> Quad(float width, float height) {
  const float x = width * 0.5f;
  const float y = height * 0.5f;
  auto mesh = std::make_shared<Mesh>("Sprite");
  mesh->SetVertices({{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, {x, y, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  // Corners run bottom left, bottom right, top left, top right, so the two triangles share the
  // diagonal from 2 to 1.
  mesh->SetTriangles({2, 3, 1, 2, 1, 0});
  return mesh;
}

}  // namespace

void SpriteRenderer::ReadFields(FieldReader& reader) {
  RenderAssets::ReadTexture(reader, "_sprite", _sprite);
  reader.Read("_color", _color);
  // Rebuild divides by this value, so zero, negative, infinite and NaN scales are refused here.
  if (reader.Read("_pixelsPerUnit", _pixelsPerUnit) && !(std::isfinite(_pixelsPerUnit) && _pixelsPerUnit > 0.0f)) {
    reader.Fail("_pixelsPerUnit", "must be a positive number of texels to a unit");
  }
}

void SpriteRenderer::Awake() {
  _awake = true;
  Rebuild();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> sprite) {
  _sprite = std::move(sprite);
  if (_awake) Rebuild();
}

void SpriteRenderer::SetColor(const Rgba& color) {
  _color = color;
  if (SharedMaterial()) SharedMaterial()->SetColor(color);
}

void SpriteRenderer::Rebuild() {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr) filter = &Owner().AddComponent<MeshFilter>();
  // A 256 texel wide sprite at 32 texels to a unit becomes 8 units wide.
  const float width = _sprite ? static_cast<float>(_sprite->Width()) / _pixelsPerUnit : 1.0f;
  const float height = _sprite ? static_cast<float>(_sprite->Height()) / _pixelsPerUnit : 1.0f;
  filter->SetMesh(Quad(width, height));
  auto material = Material::Create(Material::Kind::Unlit, _color, "Sprite");
  material->SetMainTexture(_sprite);
  SetSharedMaterial(std::move(material));
}

}  // namespace Engine
