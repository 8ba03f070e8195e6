/*
 * Turns the time left in a shake into a fading sideways offset and adds it to the camera's
 * position in LateUpdate.
 */
#include "app/game/flow/camera_shake.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(CameraShake, "CameraShake");

void CameraShake::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_seconds", _seconds);
  // Written as a negation so that NaN is refused too; OffsetAt divides by this value.
  if (!(_seconds > 0.0f)) reader.Fail("_seconds", "must be above 0");
  reader.Read("_amplitude", _amplitude);
}

Vec3 CameraShake::OffsetAt(float elapsed) const {
  if (elapsed < 0.0f || elapsed >= _seconds) return Vec3(0.0f);
  // Two frequencies that do not beat in step, fading out: no random draw, so a run repeats.
  const float strength = _amplitude * (1.0f - elapsed / _seconds);
  // Halfway through the default 0.2 s the strength is 0.05 * (1 - 0.1 / 0.2) = 0.025.
  return Vec3(std::sin(elapsed * 97.0f) * strength, std::cos(elapsed * 71.0f) * strength, 0.0f);
}

void CameraShake::LateUpdate() {
  if (_left <= 0.0f) return;
  _left -= Engine::Time::DeltaTime();
  // The frame that uses up the time adds no push.
  if (_left <= 0.0f) return;
  Engine::Node& node = GetNode();
  const Vec3 push = OffsetAt(_seconds - _left);
  node.SetPosition(node.Position() + node.Rotation() * push);
}

}  // namespace App::GameScene::Controllers
