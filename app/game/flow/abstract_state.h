// A state of the game scene (the State pattern): started once when it becomes current,
// updated once per frame while it is, and replaced when it names its successor.
#pragma once

#include <memory>
#include <utility>

#include "app/game/flow/istate_machine.h"
#include "engine/core/time.h"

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

 protected:
  // What a wait may have left and still count as over.
  static constexpr float WaitSlack = 1e-5f;

  // Counts a wait down by the frame's time; true from the first frame at or after its end.
  // Frame times summed in float fall a hair short of the wait (sixty 1/60 s frames leave 1 s
  // a little over zero), so a wait within WaitSlack of its end is over.
  static bool CountDown(float& remaining) {
    remaining -= Engine::Time::DeltaTime();
    return remaining <= WaitSlack;
  }

 private:
  IStateMachine& _stateMachine;
};

}  // namespace App::GameScene::Controllers::States
