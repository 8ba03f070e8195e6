// No runner left: the squad stops and after 1 s the game-over jingle plays and the screen
// opens. Retry fades out and replays the stage with the score it began with; Quit fades out
// and goes to the title (while the build has no title scene, to a new game at stage 1).
#pragma once

#include "app/game/flow/abstract_state.h"
#include "engine/routines/routine.h"

namespace App::GameScene::Controllers {
class GameSceneController;
}

namespace App::GameScene::Controllers::States {

class GameOverState final : public AbstractState {
 public:
  enum class State { Wait = 0, WaitInput = 1 };
  static constexpr float ScreenDelaySeconds = 1.0f;
  static constexpr const char* JingleId = "jingle_gameover";
  static constexpr const char* TitleScene = "TitleScene";

  explicit GameOverState(GameSceneController& controller);
  void Start() override;
  void Update() override;
  // The Retry (true) and Quit (false) callback.
  void OnRetryCancelSelected(bool doRetry);
  Engine::Routine GotoNextScene(bool doRetry);
  State CurrentState() const { return _state; }

 private:
  GameSceneController& _controller;
  State _state = State::Wait;
  float _duration = ScreenDelaySeconds;
};

}  // namespace App::GameScene::Controllers::States
