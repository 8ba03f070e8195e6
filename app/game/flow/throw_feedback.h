// What a player feels when a runner is thrown off: a short camera shake and, where the
// platform has a vibration motor and the player wants it, a 30 ms pulse. (The throw's own
// sound is the obstacle's; the runner's progress dot greys in StageProgress.) It watches the
// runners' alive flags, so every throw counts, however it came.
//
// Template fields of "ThrowFeedback": "_shake" (required, {"ref": ...} to the CameraShake),
// "_vibrateMilliseconds" [30].
#pragma once

#include <array>

#include "app/game/flow/camera_shake.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace App::GameScene::Controllers {

class ThrowFeedback final : public Engine::Component {
 public:
  int VibrateMilliseconds() const { return _vibrateMilliseconds; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Thrown();

  Engine::Ref<CameraShake> _shake;
  int _vibrateMilliseconds = 30;
  std::array<bool, 3> _alive{false, false, false};
  bool _seen = false;
};

}  // namespace App::GameScene::Controllers
