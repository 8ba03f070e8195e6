// The interface through which a game-scene state names the state that follows it.
#pragma once

#include <memory>

namespace App::GameScene::Controllers::States {

class AbstractState;

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;
  // Queues the state to start at the next tick, replacing any state already waiting.
  virtual void ChangeState(std::unique_ptr<AbstractState> state) = 0;
};

}  // namespace App::GameScene::Controllers::States
