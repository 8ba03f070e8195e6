/*
 * Drives the navigator through pushes, pops and replacements with three small scenes, and compares
 * the notices recorded by a journal with the expected sequence. The navigator's state is static
 * and outlives each test, so the fixture clears the history and detaches its journal around every
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/navigators/navigator.h"
#include "engine/testing/test_runtime.h"

namespace Pavobase::Navigators {
namespace {

using Kind = Navigator::SceneChangeData::EventKind;

struct Journal : Navigator::Observer {
  std::vector<std::string> events;
  void Notify(const Navigator::SceneChangeData& d) override {
    events.push_back((d.Kind == Kind::BeforeSceneUnload ? "unload " : "load ") + d.SceneName);
  }
};

class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the history emptied, the first Push of a test has no scene to leave and records only a
    // load.
    Navigator::Clear();
    for (const char* name : {"A", "B", "C"}) {
      env.assets.Write(std::string("Scenes/") + name + ".json",
                       std::string(R"({"objects": [{"name": ")") + name + "\"}]}");
    }
    Navigator::AddObserver(journal);
  }
  void TearDown() override {
    // The subject keeps a plain pointer to the journal, which would dangle once the fixture is
    // destroyed.
    Navigator::RemoveObserver(journal);
    Navigator::Clear();
  }
  Engine::Testing::TestRuntime env;
  Journal journal;
};

TEST_F(NavigatorTest, PushPopAndReplaceNotifyAndLoad) {
  Navigator::Push("A", 1);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"load A"}));
  EXPECT_EQ(Navigator::LastNavigationType(), Navigator::NavigationType::Push);
  // Push only requests the scene; a frame has to run before the runtime reports it as current.
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.SceneName(), "A");

  Navigator::Push("B", std::string("param"));
  EXPECT_EQ(Navigator::History().Depth(), 2);
  EXPECT_EQ(Navigator::GetLatestParameter<std::string>(), "param");
  // Asking for the wrong type gives no value instead of throwing.
  EXPECT_EQ(Navigator::GetLatestParameter<int>(), std::nullopt);

  // No frame has run since B was pushed, so A's later request is the one that takes effect.
  Navigator::Pop(1);
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.SceneName(), "A");
  EXPECT_EQ(Navigator::GetLatestParameter<int>(), 1);  // the parameter it was first opened with
  EXPECT_EQ(Navigator::LastNavigationType(), Navigator::NavigationType::Pop);

  Navigator::Replace("C");
  EXPECT_EQ(Navigator::History().Depth(), 1);
  EXPECT_EQ(journal.events,
            (std::vector<std::string>{"load A", "unload A", "load B", "unload B", "load A", "unload A", "load C"}));
}

TEST_F(NavigatorTest, NavigationsThatLeaveNoSceneLoadNothing) {
  Navigator::Push("A");
  // Popping stops once the single entry is gone. Leaving A is still announced, but nothing is
  // loaded, so the type below remains Push.
  Navigator::Pop(5);  // deeper than the history
  EXPECT_TRUE(Navigator::History().IsEmpty());
  EXPECT_EQ(Navigator::LastNavigationType(), Navigator::NavigationType::Push);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"load A", "unload A"}));

  Navigator::Replace("B");  // on an empty history: depth 1
  EXPECT_EQ(Navigator::History().Depth(), 1);
  // Removing no entries leaves B on top, and the load goes ahead as a Pop.
  Navigator::Pop(0);  // reloads the same scene
  EXPECT_EQ(Navigator::LastNavigationType(), Navigator::NavigationType::Pop);

  // Drops the notices from Replace and Pop(0), so that the next check sees those of one call.
  journal.events.clear();
  Navigator::Push("");
  EXPECT_EQ(journal.events, (std::vector<std::string>{"unload B"}));
  EXPECT_EQ(Navigator::History().Depth(), 2);
  EXPECT_EQ(Navigator::GetLatestParameter<int>(), std::nullopt);
}

TEST_F(NavigatorTest, ObserverListedTwiceIsToldTwiceUntilUnsubscribedOnce) {
  Navigator::AddObserver(journal);
  Navigator::Push("A");
  EXPECT_EQ(journal.events, (std::vector<std::string>{"load A", "load A"}));
  // One of the two listings remains, so the next push adds two events to the two already recorded,
  // not four.
  Navigator::RemoveObserver(journal);
  Navigator::Push("B");
  EXPECT_EQ(journal.events.size(), 4u);  // once each for unload A and load B
}

}  // namespace
}  // namespace Pavobase::Navigators
