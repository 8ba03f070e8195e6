// A rectangle showing a part of a texture: the uv rectangle (x, y, width, height in
// texture coordinates, v = 0 at the bottom row) is stretched over it; a video frame or a
// scrolling pattern. Without a texture it is its plain colour.
//
// Template fields of "RawImage": "_texture" (texture resource path, none by default),
// "_uvRect" [0, 0, 1, 1] (width and height may be negative to mirror), and "_color",
// "_raycastTarget".
#pragma once

#include "engine/ui/graphic.h"

namespace Engine {

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture);
  // Min is (x, y), Max is (x + width, y + height).
  const UiRect& UvRect() const { return _uvRect; }
  void SetUvRect(const UiRect& uv);

  UiTextureRef MainTexture() const override { return {_texture, nullptr}; }
  void ReadFields(FieldReader& reader) override;

 protected:
  void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;

 private:
  std::shared_ptr<Texture> _texture;
  UiRect _uvRect{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace Engine
