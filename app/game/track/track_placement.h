// Puts a node on the track's centre line at a distance, looking along the track with the
// track's up: how the title's demo and the stage preview carry their camera target.
#pragma once

#include "app/game/track/irun_way.h"
#include "engine/core/node.h"

namespace App::GameScene::Entities {

void PlaceOnTrack(Engine::Node& node, const IRunWay& runWay, float distance);

}  // namespace App::GameScene::Entities
