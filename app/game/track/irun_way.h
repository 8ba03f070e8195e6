// The track as movers see it: sampled by distance from the start of the first segment.
#pragma once

#include "app/game/track/position_info.h"

namespace App::GameScene::Entities {

class IRunWay {
 public:
  virtual ~IRunWay() = default;

  // Lateral distance between neighbouring lanes.
  virtual float LinePitch() const = 0;
  // Where the squad starts.
  virtual float StartDistance() const = 0;
  // Where the goal lies.
  virtual float GoalDistance() const = 0;
  virtual float Length() const = 0;
  virtual PositionInfo GetPointAt(float distance) const = 0;
  // The squad's starting pose: info at the start, forward a point a little ahead on the
  // track (not a direction), left a unit vector across the track to the runner's left.
  virtual void GetStartPoint(PositionInfo& info, Vec3& forward, Vec3& left) const = 0;
};

}  // namespace App::GameScene::Entities
