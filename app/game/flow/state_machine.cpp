#include "app/game/flow/state_machine.h"

namespace App::GameScene::Controllers::States {

void StateMachine::Tick() {
  if (_nextState) {
    // Taken out before it starts, so a successor it asks for in Start() waits for the next
    // tick instead of replacing it mid-call. The previous state stays alive until then: its
    // callbacks may still be on the stack.
    std::unique_ptr<AbstractState> starting = std::move(_nextState);
    starting->Start();
    _currentState = std::move(starting);
    ++_statesStarted;
  }
  if (_currentState) _currentState->Update();
}

}  // namespace App::GameScene::Controllers::States
