// The music of play: its own loop on the music channel, faded in when play begins (after the
// tap that starts the run) and faded out at the clear or the game over. The sound manager
// keeps it at the music's master volume, so mute silences it; the pause menu pauses it.
//
// Template fields of "PlayMusic": "_music" ["play_loop"] (a sound id), "_fadeInSeconds"
// [0.6], "_fadeOutSeconds" [0.5].
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace App::GameScene::Controllers {

class GameSceneController;

class PlayMusic final : public Engine::Component {
 public:
  enum class Phase { Waiting, Playing, Ended };
  Phase CurrentPhase() const { return _phase; }
  const std::string& Music() const { return _music; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::string _music = "play_loop";
  float _fadeInSeconds = 0.6f;
  float _fadeOutSeconds = 0.5f;
  Phase _phase = Phase::Waiting;
  Engine::Ref<GameSceneController> _controller;
  std::uint64_t _statesSeen = UINT64_MAX;  // the controller's states started when last looked at
};

}  // namespace App::GameScene::Controllers
