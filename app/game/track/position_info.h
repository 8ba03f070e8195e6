// A sampled point of the track.
#pragma once

#include "math/vec.h"

namespace App::GameScene::Entities {

struct PositionInfo {
  Vec3 Position{0.0f};  // on the centre line, world space
  Vec3 Forward{0.0f};   // direction of travel, not of unit length
  Vec3 Normal{0.0f};    // the track's up, not of unit length
};

}  // namespace App::GameScene::Entities
