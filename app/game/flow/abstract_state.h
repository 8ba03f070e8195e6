// A state of the game scene (the State pattern): started once when it becomes current,
// updated once per frame while it is, and replaced when it names its successor.
#pragma once

#include <memory>
#include <utility>

#include "app/game/flow/istate_machine.h"

namespace App::GameScene::Controllers::States {

class AbstractState {
 public:
  explicit AbstractState(IStateMachine& stateMachine) : _stateMachine(stateMachine) {}
  virtual ~AbstractState() = default;
  AbstractState(const AbstractState&) = delete;
  AbstractState& operator=(const AbstractState&) = delete;

  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void Pause(bool /*isPaused*/) {}
  virtual void Exit() {}

  // Asks the machine for the next state; this state still finishes its current call.
  void SetNextState(std::unique_ptr<AbstractState> state) { _stateMachine.ChangeState(std::move(state)); }

 private:
  IStateMachine& _stateMachine;
};

}  // namespace App::GameScene::Controllers::States
