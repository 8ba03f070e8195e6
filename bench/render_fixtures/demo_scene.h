// A reference frame in the game's look, built from code: sky, fog, a runway strip with lane
// markings, rows of coloured obstacles and storeyed towers sinking into the fog. Used by the
// render demo tool and the render benchmark so both measure the same picture.
#pragma once

#include "engine/render/render_list.h"

namespace Engine {

class DemoScene {
 public:
  static constexpr float RunWayLength = 400.0f;

  // aspect: picture width / height.
  static RenderList Build(float aspect);
};

}  // namespace Engine
