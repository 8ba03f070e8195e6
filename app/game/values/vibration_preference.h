// Whether the player wants the pulse of a thrown runner: the settings screen's vibration
// switch, stored under "Settings.Vibration" (the key the agreements' GameData names). An
// absent key reads as on, so a player who never opened the settings feels it.
#pragma once

namespace App::GameScene {

class VibrationPreference {
 public:
  static constexpr const char* Key = "Settings.Vibration";

  static bool IsOn();
  // Stores the choice and saves the store.
  static void Set(bool on);
};

}  // namespace App::GameScene
