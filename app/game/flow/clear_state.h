// The goal: the squad stops, the view swings to the clear camera, turned to the middle of the
// runners left, and the light turns half round; after 0.6 s the runners dance, the clear
// jingle plays and the clear screen opens (perfect with all three runners, great otherwise).
// Next fades out and loads the game scene for the next stage (after the seventh, the first),
// the score carried over; Title fades out and loads the title, stage and score left as they
// are (as the game over's Quit).
#pragma once

#include "app/game/flow/abstract_state.h"

namespace App::GameScene {
class Context;
}
namespace App::GameScene::Controllers {
class GameSceneController;
}

namespace App::GameScene::Controllers::States {

class ClearState final : public AbstractState {
 public:
  enum class State { WaitSec = 0, WaitTouch = 1, GotoNextScene = 2, GotoTitle = 3 };
  static constexpr float ScreenDelaySeconds = 0.6f;
  static constexpr float LightTurnSeconds = 1.0f;
  static constexpr const char* JingleId = "jingle_clear";
  static constexpr const char* TitleScene = "TitleScene";

  explicit ClearState(GameSceneController& stateMachine);
  void Start() override;
  void Update() override;
  // Turns the scene's first light by 180 degrees about the vertical; nothing without one.
  static void RotateLightToUnit();
  // The Next button's callback.
  void GoNextStage();
  // The Title button's callback.
  void GoTitle();
  State CurrentState() const { return _state; }

 private:
  GameSceneController& _controller;
  Context& _context;
  State _state = State::WaitSec;
  float _duration = ScreenDelaySeconds;
};

}  // namespace App::GameScene::Controllers::States
