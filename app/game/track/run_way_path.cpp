/*
 * Answers with the node's current world pose on each call and stores nothing, so callers needing a
 * fixed course must copy.
 */
#include "app/game/track/run_way_path.h"

#include "engine/core/component_registry.h"
#include "engine/core/node.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(RunWayPath, "RunWayPath");

Vec3 RunWayPath::Position() const { return GetNode().Position(); }

Vec3 RunWayPath::Normal() const { return GetNode().Up(); }

}  // namespace App::GameScene::Entities
