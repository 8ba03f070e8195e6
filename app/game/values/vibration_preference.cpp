#include "app/game/values/vibration_preference.h"

#include "engine/store/key_value_store.h"

namespace App::GameScene {

bool VibrationPreference::IsOn() { return !Engine::Store::HasKey(Key) || Engine::Store::GetInt(Key, 1) != 0; }

void VibrationPreference::Set(bool on) {
  Engine::Store::SetInt(Key, on ? 1 : 0);
  Engine::Store::Save();
}

}  // namespace App::GameScene
