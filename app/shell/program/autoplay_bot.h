// The autoplay bot: plays the game scene through the real input path. It taps to start,
// performs each swap of the stage's answer as a finger swipe (down, moves, up over several
// frames) at the distance the tutorial would ask for it (while the tutorial runs, once the
// tutorial waits for it), presses Next after a clear and Retry after a game over, and prints
// one line per attempt: "stage 3: perfect, score 12300, 2412 frames". With a swap to leave out
// it skips that swap once (counted outside the tutorial, which would wait for it forever),
// so that a runner is thrown away. Lives on a persistent object across scene loads.
#pragma once

#include <cstdio>
#include <vector>

#include "app/game/flow/in_game_tutorial.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace App::GameScene::Controllers {
class GameSceneController;
namespace States {
class GameState;
}
}  // namespace App::GameScene::Controllers

namespace App::Shell {

class AutoplayBot final : public Engine::Component {
 public:
  struct Settings {
    int Stages = 7;    // clears to play
    int SkipSwap = 0;  // the swap to leave out once, counted from 1; 0 leaves none out
    std::FILE* Out = stdout;
  };

  // Makes the bot on an object of its own that survives scene loads.
  static AutoplayBot& Create(const Settings& settings);

  bool Done() const { return _cleared >= _settings.Stages; }
  // Whether the swap to leave out came; the swaps made (or left out) outside the tutorial.
  bool SkipUsed() const { return _skipUsed; }
  int SwapsOutsideTutorial() const { return _swapsOutsideTutorial; }
  int Cleared() const { return _cleared; }
  int Attempts() const { return _attempts; }

 protected:
  void Update() override;

 private:
  void PlaySwaps(const GameScene::Controllers::States::GameState& state);
  void Report(const char* outcome);
  static void Tap(float xFraction, float yFraction);

  Settings _settings;
  Engine::Ref<GameScene::Controllers::GameSceneController> _controller;
  std::vector<GameScene::Controllers::InGameTutorial::Info> _points;
  std::size_t _next = 0;
  int _swapsOutsideTutorial = 0;
  bool _skipUsed = false;
  bool _reported = false;
  bool _tapped = false;
  int _frames = 0;
  int _stageNo = 0;
  int _cleared = 0;
  int _attempts = 0;
};

}  // namespace App::Shell
