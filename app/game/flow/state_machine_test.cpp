/*
 * Checks the order in which StateMachine starts, updates and drops its states. The tests queue
 * states that write their calls and their destruction into a shared journal, tick the machine by
 * hand and compare the whole journal, so an extra or missing call fails just as a wrong order
 * does. Successors are asked for from inside a running state, through actions the test hangs on
 * its Start or Update.
 */
#include "app/game/flow/state_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace App::GameScene::Controllers::States {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A state that writes its calls into a journal and runs an action in each Update.
class JournalState final : public AbstractState {
 public:
  JournalState(IStateMachine& machine, std::string name, std::vector<std::string>& journal)
      : AbstractState(machine), _name(std::move(name)), _journal(journal) {}
  ~JournalState() override { _journal.push_back(_name + ".gone"); }
  void Start() override {
    _journal.push_back(_name + ".Start");
    // The slot is emptied before the action runs, so an action fires once and a later call of the
    // same state only writes to the journal.
    if (onStart) std::exchange(onStart, nullptr)(*this);
  }
  void Update() override {
    _journal.push_back(_name + ".Update");
    if (onUpdate) std::exchange(onUpdate, nullptr)(*this);
  }
  std::function<void(JournalState&)> onUpdate;
  std::function<void(JournalState&)> onStart;

 private:
  std::string _name;
  std::vector<std::string>& _journal;
};

class StateMachineTest : public ::testing::Test {
 protected:
  std::unique_ptr<JournalState> Make(const std::string& name) {
    return std::make_unique<JournalState>(machine, name, journal);
  }
  // The journal outlives the machine, whose states write to it when they go.
  std::vector<std::string> journal;
  StateMachine machine;
};

TEST_F(StateMachineTest, AQueuedStateStartsAndUpdatesAtTheNextTick) {
  machine.ChangeState(Make("A"));
  EXPECT_THAT(journal, IsEmpty()) << "asking does not start it";
  machine.Tick();
  machine.Tick();
  EXPECT_THAT(journal, ElementsAre("A.Start", "A.Update", "A.Update"));
}

TEST_F(StateMachineTest, TwoRequestsInOneTickStartOnlyTheLater) {
  auto a = Make("A");
  a->onUpdate = [this](JournalState& self) {
    self.SetNextState(Make("B"));
    // C takes B's place in the queue, which destroys B at once: the journal gets "B.gone" with no
    // "B.Start" before it.
    self.SetNextState(Make("C"));
  };
  machine.ChangeState(std::move(a));
  machine.Tick();
  machine.Tick();
  // "A.gone" follows "C.Start" because Tick replaces the current state only after the new one's
  // Start has returned.
  EXPECT_THAT(journal, ElementsAre("A.Start", "A.Update", "B.gone", "C.Start", "A.gone", "C.Update"));
}

TEST_F(StateMachineTest, AStateThatAsksFinishesItsUpdateAndGetsNoFurtherCall) {
  auto a = Make("A");
  a->onUpdate = [this](JournalState& self) {
    self.SetNextState(Make("B"));
    // This entry comes before "B.Start", which shows that asking returns to the asker and starts
    // nothing by itself.
    journal.push_back("A.after asking");
  };
  machine.ChangeState(std::move(a));
  machine.Tick();
  machine.Tick();
  machine.Tick();
  EXPECT_THAT(journal,
              ElementsAre("A.Start", "A.Update", "A.after asking", "B.Start", "A.gone", "B.Update", "B.Update"));
}

TEST_F(StateMachineTest, AStateThatAsksInStartRunsItsTickAndItsSuccessorStartsAtTheNext) {
  auto a = Make("A");
  a->onStart = [this](JournalState& self) {
    self.SetNextState(Make("B"));
    journal.push_back("A.after asking");
  };
  machine.ChangeState(std::move(a));
  machine.Tick();
  // Tick took A out of the queue before calling its Start, so B could be queued there without
  // destroying A in the middle of its own call.
  EXPECT_NE(machine.NextState(), nullptr) << "B waits for the next tick";
  machine.Tick();
  EXPECT_THAT(journal, ElementsAre("A.Start", "A.after asking", "A.Update", "B.Start", "A.gone", "B.Update"));
}

TEST_F(StateMachineTest, WithoutAStateATickDoesNothing) {
  machine.Tick();
  EXPECT_EQ(machine.CurrentState(), nullptr);
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace App::GameScene::Controllers::States
