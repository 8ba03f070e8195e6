/*
 * Each frame feeds the gesture reader first, whose callback may swap lanes through the dolly, and
 * only then tests for the goal and for living runners. Context must already hold the dolly when
 * this state is constructed, and the stage and runners when it starts.
 */
#include "app/game/flow/game_state.h"

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "engine/core/log.h"

namespace App::GameScene::Controllers::States {

GameState::GameState(GameSceneController& stateMachine)
    : AbstractState(stateMachine),
      _controller(stateMachine),
      _context(*Context::Instance()),
      _dolly(*_context.Dolly),
      _gesture([this](Entities::Gesture::Kind kind, float x, float direction) { GestureEvent(kind, x, direction); }) {}

void GameState::Start() {
  _enableTutorial = InGameTutorial::ShouldEnableTutorial();
  // Created only when enabled, so _tutorial stays null otherwise and each use is guarded by
  // _enableTutorial.
  if (_enableTutorial) _tutorial = std::make_unique<InGameTutorial>(_controller, *_context.Stage);
  _dolly.Run();
  for (const auto& unit : _context.Units) {
    if (unit) unit->Run();
  }
}

void GameState::Update() {
  _gesture.Update();
  if (_dolly.DidReachGoal()) {
    InGameTutorial::FinishTutorial();
    SetNextState(std::make_unique<ClearState>(_controller));
    return;
  }
  // No return here: the change only takes effect in a later tick, so the tutorial still gets its
  // update this frame.
  if (!_dolly.IsAnyUnitAlive()) SetNextState(std::make_unique<GameOverState>(_controller));
  if (_enableTutorial) _tutorial->Update(_dolly);
}

void GameState::GestureEvent(Entities::Gesture::Kind kind, float x, float direction) {
  if (_dolly.IsAnyUnitMoving()) {
    Engine::Log::Debug("swipe dropped: a runner is changing lanes");
    return;
  }
  if (_enableTutorial && !_tutorial->CanAcceptInput()) return;
  int from = -1;
  int to = -1;
  _dolly.GetSwapIndex(x, direction, from, to);
  if (_enableTutorial) {
    if (!_tutorial->MatchInput(from, to)) {
      _tutorial->Refuse(from, to);
      return;
    }
    // Next releases the held squad and ends the wait, so it runs only after the swap has matched.
    _tutorial->Next(_dolly);
  }
  if (kind != Entities::Gesture::Kind::PositionChange) return;
  Engine::Log::Debugf("swipe taken: slot {} to {}", from, to);
  _dolly.SwapUnitPosition(from, to);
}

}  // namespace App::GameScene::Controllers::States
