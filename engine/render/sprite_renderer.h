// A sprite in the world: its texture on an upright quad facing -z (toward a camera behind it),
// PixelsPerUnit texels to a unit, centred on its object, drawn unlit and tinted by its colour,
// and blended with what is behind it while the colour's alpha is under 1. It is a mesh
// renderer that makes its own quad (in a mesh filter it adds when the object has none) and its
// own material, so it is gathered and drawn as any mesh.
//
// Template fields of "SpriteRenderer": "_sprite" (texture resource path; without one a plain
// square of the colour, one unit wide), "_color" (default white), "_pixelsPerUnit" (default 100).
#pragma once

#include <memory>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "math/rgba.h"

namespace Engine {

class MeshFilter;

class SpriteRenderer final : public MeshRenderer {
 public:
  const std::shared_ptr<Texture>& Sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Texture> sprite);
  const Rgba& Color() const { return _color; }
  void SetColor(const Rgba& color);
  float PixelsPerUnit() const { return _pixelsPerUnit; }

  void ReadFields(FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  // The quad for the sprite's size and the material for its texture and colour.
  void Rebuild();

  std::shared_ptr<Texture> _sprite;
  Rgba _color{1.0f};
  float _pixelsPerUnit = 100.0f;
  bool _awake = false;
};

}  // namespace Engine
