/*
 * Checks that UiEvent calls listeners in order and tolerates changes to its list during a call.
 */
#include "engine/ui/ui_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;

TEST(UiEventTest, ListenersRunInOrderAndChangesDuringACallWaitForTheNext) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  const int first = event.AddListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
  int adder = 0;
  adder = event.AddListener([&](int v) {
    calls.push_back("adder " + std::to_string(v));
    // Invoke runs a copy of the list, so this listener may remove its own entry while it is
    // running.
    event.RemoveListener(adder);
    event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  event.Invoke(1);
  EXPECT_THAT(calls, ElementsAre("first 1", "adder 1"));
  calls.clear();
  event.Invoke(2);
  // The adder ran once and left one "late" listener behind.
  EXPECT_THAT(calls, ElementsAre("first 2", "late 2"));
  event.RemoveListener(first);
  event.RemoveListener(12345);  // unknown handles are ignored
  EXPECT_EQ(event.ListenerCount(), 1);
  event.RemoveAllListeners();
  calls.clear();
  event.Invoke(3);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Engine
