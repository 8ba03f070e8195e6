// What an obstacle needs of a runner it meets: its colour, and throwing it off the course.
// The runner component implements it next to its tag "PlayerUnit".
#pragma once

#include "app/game/values/unit_color.h"

namespace App::GameScene::Entities {

class IPlayerUnit {
 public:
  virtual ~IPlayerUnit() = default;
  virtual UnitColor Color() const = 0;
  // Takes the runner out of the game.
  virtual void ThrownAway() = 0;
};

}  // namespace App::GameScene::Entities
