// Rides beside the unit dolly for a virtual camera to follow: once per physics step it stands
// at a fixed offset from the dolly, turned with the dolly's heading, at the offset's height
// above the runway's surface beneath it (a downward probe from 20 units above to 20 below).
// Its own rotation is never changed. Depends on the dolly and the engine's physics.
//
// Template fields of "CameraFollower":
//   "_dolly": {"ref": "..."}   the PlayerUnitDolly to follow (required)
//   "_offset": [x, y, z]       in the dolly's directions; y is the height above the ground
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vec.h"

namespace App::GameScene::Entities {

class PlayerUnitDolly;

class CameraFollower final : public Engine::Component {
 public:
  static constexpr float ProbeHeight = 20.0f;
  static constexpr const char* SurfaceLayer = "RunWaySurface";

  void SetDolly(PlayerUnitDolly& dolly) { _dolly = &dolly; }
  void SetOffset(const Vec3& offset) { _offset = offset; }
  const Vec3& Offset() const { return _offset; }
  // Places the follower beside the dolly now (it does so every physics step).
  void Follow();

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void FixedUpdate() override { Follow(); }

 private:
  Engine::Ref<PlayerUnitDolly> _dolly;
  Vec3 _offset{0.0f};
  int _layer = -1;
};

}  // namespace App::GameScene::Entities
