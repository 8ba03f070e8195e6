// Play: the squad runs, finished swipes become lane swaps (dropped while a runner is still
// changing lanes, and during the tutorial unless they are the swap it shows, when the hand
// pulses to say it still waits), and the state
// hands over to the clear state at the goal (which also stores the tutorial as done) or to
// the game-over state once no runner is left. The goal is tested first: a squad that
// reaches it in the frame its last runner falls clears the stage.
#pragma once

#include <memory>

#include "app/game/flow/abstract_state.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/squad/gesture.h"

namespace App::GameScene {
class Context;
}
namespace App::GameScene::Entities {
class PlayerUnitDolly;
}
namespace App::GameScene::Controllers {
class GameSceneController;
}

namespace App::GameScene::Controllers::States {

class GameState final : public AbstractState {
 public:
  explicit GameState(GameSceneController& stateMachine);
  void Start() override;
  void Update() override;
  void GestureEvent(Entities::Gesture::Kind kind, float x, float direction);

  bool TutorialEnabled() const { return _enableTutorial; }
  const InGameTutorial* Tutorial() const { return _tutorial.get(); }

 private:
  GameSceneController& _controller;
  Context& _context;
  Entities::PlayerUnitDolly& _dolly;
  Entities::Gesture _gesture;
  bool _enableTutorial = false;
  std::unique_ptr<InGameTutorial> _tutorial;
};

}  // namespace App::GameScene::Controllers::States
