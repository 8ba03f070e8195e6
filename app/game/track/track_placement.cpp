/*
 * Samples the runway once, so position, forward and up all come from the same point.
 */
#include "app/game/track/track_placement.h"

namespace App::GameScene::Entities {

void PlaceOnTrack(Engine::Node& node, const IRunWay& runWay, float distance) {
  const PositionInfo p = runWay.GetPointAt(distance);
  node.SetPosition(p.Position);
  node.LookAt(p.Position + p.Forward, p.Normal);
}

}  // namespace App::GameScene::Entities
