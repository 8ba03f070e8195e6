// A rectangle filled with a sprite (a texture stretched over it) or, without one, with its
// plain colour; the colour tints the sprite.
//
// Template fields of "Image": "_sprite" (texture resource path, "Textures/Panel" for
// assets/Textures/Panel.png, or a built-in "Builtin/..." texture; none by default) and
// the graphic fields "_color", "_raycastTarget".
#pragma once

#include "engine/ui/graphic.h"

namespace Engine {

class Image : public Graphic {
 public:
  const std::shared_ptr<Texture>& Sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Texture> sprite);

  UiTextureRef MainTexture() const override { return {_sprite, nullptr}; }
  void ReadFields(FieldReader& reader) override;

 protected:
  void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;

 private:
  std::shared_ptr<Texture> _sprite;
};

}  // namespace Engine
