#include "app/game/squad/camera_follower.h"

#include "app/game/squad/player_unit_dolly.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(CameraFollower, "CameraFollower");

void CameraFollower::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_dolly", _dolly, "must refer to the PlayerUnitDolly to follow");
  reader.Read("_offset", _offset);
}

void CameraFollower::Awake() { _layer = Engine::Layers::NameToLayer(SurfaceLayer); }

void CameraFollower::Follow() {
  if (!_dolly) return;
  const Engine::Node& dolly = _dolly->GetNode();
  const Vec3 anchor = dolly.Position() + dolly.Rotation() * _offset + Vec3(0.0f, ProbeHeight, 0.0f);
  // Only the runway's surface counts as ground: runners, obstacles, fragments and thrown
  // bodies passing under the probe must not lift the camera.
  const std::uint32_t mask = _layer >= 0 ? Engine::Layers::Mask(_layer) : Engine::Layers::All;
  const auto hit = Engine::Physics::Raycast(anchor, Vec3(0.0f, -1.0f, 0.0f), 2.0f * ProbeHeight, mask);
  // With a hit at y 3 and an offset of 5 the follower stands at 8. On a miss the probe height is
  // taken off again, which leaves the turned offset's own height.
  const float height = hit ? hit->point.y + _offset.y : anchor.y - ProbeHeight;
  GetNode().SetPosition(Vec3(anchor.x, height, anchor.z));
}

}  // namespace App::GameScene::Entities
