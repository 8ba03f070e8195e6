// The render settings a scene starts with (sky material, fog, ambient), applied when the
// scene's object wakes. Code changes them later through RenderSystem::Settings().
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/render_list.h"

namespace Engine {

class SceneLook : public Component {
 public:
  void ReadFields(FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  RenderSettings _settings;
};

}  // namespace Engine
