/*
 * Keeps the player's vibration choice in the key-value store as 1 or 0; when read, any stored
 * value other than 0 counts as on.
 */
#include "app/game/values/vibration_preference.h"

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace App::GameScene {

bool VibrationPreference::IsOn() { return Engine::Store::FindInt(Key).value_or(1) != 0; }

void VibrationPreference::Set(bool on) {
  Engine::Store::SetInt(Key, on ? 1 : 0);
  if (!Engine::Store::SaveInBackground()) {
    Engine::Log::Warning("settings: the vibration choice holds until the game closes; it was not saved");
  }
}

}  // namespace App::GameScene
