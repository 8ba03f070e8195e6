#include "app/game/flow/state_machine.h"

namespace App::GameScene::Controllers::States {

void StateMachine::Tick() {
  if (_nextState) {
    // Started while the previous state is still alive: its callbacks may still be on the stack.
    _nextState->Start();
    _currentState = std::move(_nextState);
  }
  if (_currentState) _currentState->Update();
}

}  // namespace App::GameScene::Controllers::States
