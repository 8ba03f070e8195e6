// Identifiers of the game's sound effects in the sound manager ("Sounds/<id>").
#pragma once

namespace App::GameScene {

class SoundIds {
 public:
  static constexpr const char* UIClick = "DM-CGS-01";
  static constexpr const char* StartGame = "DM-CGS-01";
  static constexpr const char* Coin = "coin_15";
  static constexpr const char* Hit1 = "hit_01";
  static constexpr const char* Hit2 = "hit_02";
  static constexpr const char* Hit3 = "hit_03";
  // A runner thrown off the course: a whoosh and a falling "boing", unlike the smash's hit.
  static constexpr const char* Thrown = "thrown_01";
};

}  // namespace App::GameScene
