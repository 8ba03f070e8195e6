/*
 * Copies position but not rotation, and leaves the node alone once the target reference is empty.
 */
#include "app/game/squad/player_tracker.h"

#include "engine/core/component_registry.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(PlayerTracker, "PlayerTracker");

void PlayerTracker::FixedUpdate() {
  if (_target) GetNode().SetPosition(_target->GetNode().Position());
}

}  // namespace App::GameScene::Entities
