// Runs the game scene's states: each tick starts the state asked for since the last tick
// (a later request replaces an earlier one, which never starts) and then updates the
// current state. The state that asked is dropped once its successor has started; a
// successor asked for inside Start() starts at the following tick.
#pragma once

#include <cstdint>
#include <memory>

#include "app/game/flow/abstract_state.h"
#include "app/game/flow/istate_machine.h"

namespace App::GameScene::Controllers::States {

class StateMachine : public IStateMachine {
 public:
  void ChangeState(std::unique_ptr<AbstractState> state) override { _nextState = std::move(state); }
  void Tick();

  AbstractState* CurrentState() const { return _currentState.get(); }
  AbstractState* NextState() const { return _nextState.get(); }
  // Counts the states started: one that watches the state looks it over again only when this moved.
  std::uint64_t StatesStarted() const { return _statesStarted; }

 private:
  std::unique_ptr<AbstractState> _currentState;
  std::unique_ptr<AbstractState> _nextState;
  std::uint64_t _statesStarted = 0;
};

}  // namespace App::GameScene::Controllers::States
