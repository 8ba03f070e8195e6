// The scene's directional light: its node's rotation aims it, light travels along +z.
#pragma once

#include "engine/core/component.h"
#include "math/rgba.h"

namespace Engine {

class Light : public Component {
 public:
  const Rgba& Color() const { return _color; }
  void SetColor(const Rgba& color) { _color = color; }
  float Intensity() const { return _intensity; }
  void SetIntensity(float intensity) { _intensity = intensity; }
  void ReadFields(FieldReader& reader) override;

 protected:
  const std::type_info* LiveListType() const override { return &typeid(Light); }

 private:
  Rgba _color{1.0f, 0.97f, 0.92f, 1.0f};
  float _intensity = 1.0f;
};

}  // namespace Engine
