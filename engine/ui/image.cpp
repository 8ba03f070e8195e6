/*
 * Draws one quad over the graphic's rectangle, showing the whole texture in the graphic's colour.
 */
#include "engine/ui/image.h"

#include "engine/core/component_registry.h"

namespace Engine {

REGISTER_COMPONENT(Image, "Image");

void Image::ReadFields(FieldReader& reader) {
  Graphic::ReadFields(reader);
  ReadTexture(reader, "_sprite", _sprite);
}

// No rebuild is needed: positions, uv and colour do not depend on the sprite.
void Image::SetSprite(std::shared_ptr<Texture> sprite) { _sprite = std::move(sprite); }

void Image::PopulateMesh(UiMesh& mesh, const UiMeshContext& context) {
  mesh.AddQuad(context.Rect, {{0.0f, 0.0f}, {1.0f, 1.0f}}, Color());
}

}  // namespace Engine
