// A control point of a runway: its object's position and up direction (tilting the object
// banks the track there).
#pragma once

#include "engine/core/component.h"
#include "math/vec.h"

namespace App::GameScene::Entities {

class RunWayPath final : public Engine::Component {
 public:
  // World position of the point.
  Vec3 Position() const;
  // World up of the point (its local y axis).
  Vec3 Normal() const;
};

}  // namespace App::GameScene::Entities
