/*
 * Draws one quad over the graphic's rectangle with a chosen uv rectangle. A new uv rectangle marks
 * the vertices dirty because they contain it; a new texture does not, as they hold nothing of it.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace Engine {

REGISTER_COMPONENT(RawImage, "RawImage");

void RawImage::ReadFields(FieldReader& reader) {
  Graphic::ReadFields(reader);
  ReadTexture(reader, "_texture", _texture);
  std::vector<float> uv;
  if (reader.Read("_uvRect", uv)) {
    if (uv.size() != 4) reader.Fail("_uvRect", "expected [x, y, width, height]");
    // Negative sizes give swapped corners: [1, 0, -1, 1] becomes Min (1, 0) and Max (0, 1),
    // mirrored across.
    _uvRect = UiRect::FromPositionSize({uv[0], uv[1]}, {uv[2], uv[3]});
  }
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

void RawImage::SetUvRect(const UiRect& uv) {
  if (uv == _uvRect) return;
  _uvRect = uv;
  SetVerticesDirty();
}

void RawImage::PopulateMesh(UiMesh& mesh, const UiMeshContext& context) {
  mesh.AddQuad(context.Rect, _uvRect, Color());
}

}  // namespace Engine
