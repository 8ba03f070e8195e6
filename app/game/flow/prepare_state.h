// The first state of a stage: the screen fades in on the built stage, the hand shows the
// touch gesture, and the first release after that starts play. Records the score the
// stage begins with, which a retry returns to.
#pragma once

#include "app/game/flow/abstract_state.h"

namespace App::GameScene::Controllers {
class GameSceneController;
}

namespace App::GameScene::Controllers::States {

class PrepareState final : public AbstractState {
 public:
  enum class State { WaitFadeIn = 0, WaitFirstTouch = 1 };
  static constexpr float PlayBlendSeconds = 1.0f;

  explicit PrepareState(GameSceneController& stateMachine);
  void Start() override;
  void Update() override;
  State CurrentState() const { return _state; }

 private:
  GameSceneController& _controller;
  State _state = State::WaitFadeIn;
};

}  // namespace App::GameScene::Controllers::States
