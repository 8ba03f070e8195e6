#include "app/game/flow/throw_feedback.h"

#include "app/game/squad/player_unit.h"
#include "app/game/values/context.h"
#include "app/game/values/sound_ids.h"
#include "app/game/values/vibration_preference.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/platform/vibration.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(ThrowFeedback, "ThrowFeedback");

void ThrowFeedback::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_shake", _shake, "must name the camera's CameraShake");
  reader.Read("_vibrateMilliseconds", _vibrateMilliseconds);
}

// Under the fader, so the first throw's sound costs its frame nothing.
void ThrowFeedback::Awake() { Pavobase::Sounds::SoundManager::Instance().Preload({SoundIds::Thrown}); }

void ThrowFeedback::Update() {
  Context* context = Context::Instance();
  if (context == nullptr) return;
  bool thrown = false;
  for (std::size_t i = 0; i < _alive.size(); ++i) {
    const Entities::PlayerUnit* unit = context->Units[i].Get();
    const bool alive = unit != nullptr && unit->IsAlive;
    // A runner seen alive and now not was thrown; before the squad is seen nothing counts.
    if (_seen && _alive[i] && !alive) thrown = true;
    _alive[i] = alive;
  }
  if (!_seen) _seen = _alive[0] || _alive[1] || _alive[2];
  if (thrown) Thrown();
}

void ThrowFeedback::Thrown() {
  if (_shake) _shake->Shake();
  if (GameScene::VibrationPreference::IsOn()) Engine::Vibration::Vibrate(_vibrateMilliseconds);
}

}  // namespace App::GameScene::Controllers
