/*
 * Fires numbered clicks through the stream's filters on a stepped frame clock and checks which
 * ones reach the listener. The fixture's component owns the event; a test subscribes Record() to a
 * filtered stream of it, then ClickAtFrames advances the runtime and clicks with the frame number,
 * so seen shows which frames got through. The Subscription must stay in a variable meanwhile,
 * because its destructor stops the listener.
 */
#include "engine/reactive/observable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/ui_event.h"

namespace Engine::Reactive {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An event owned by a scene object's component, as a widget's click is.
class Clicker : public Component {
 public:
  UiEvent<int> clicked;
};

class ObservableTest : public ::testing::Test {
 protected:
  // Clicks the event with the frame number, at the given frames of 1/60 s from now.
  void ClickAtFrames(const std::vector<int>& frames) {
    // Counting restarts on every call, so frames are relative to the call's start and must not
    // decrease; a repeated number runs zero frames and clicks again within the same frame.
    int frame = 0;
    for (int at : frames) {
      env.runtime.RunFrames(at - frame);
      frame = at;
      clicker->clicked.Invoke(at);
    }
  }
  Observable<int> Clicks() const { return Observable<int>::FromEvent(*clicker, clicker->clicked); }
  Observable<int>::Observer Record() {
    return [this](int v) { seen.push_back(v); };
  }

  // Members initialise in declaration order: the runtime must exist before the object is created,
  // and the object before its component is added.
  Testing::TestRuntime env;
  SceneObject& object = World::Create("Button");
  Clicker* clicker = &object.AddComponent<Clicker>();
  std::vector<int> seen;
};

TEST_F(ObservableTest, APlainStreamPassesEveryEventUntilDisposed) {
  Subscription s = Clicks().Subscribe(Record());
  ClickAtFrames({1, 2});
  s.Dispose();
  EXPECT_TRUE(s.IsDisposed());
  ClickAtFrames({3});
  EXPECT_THAT(seen, ElementsAre(1, 2));
  EXPECT_EQ(clicker->clicked.ListenerCount(), 0);
}

TEST_F(ObservableTest, GoingOutOfScopeDisposes) {
  { Subscription s = Clicks().Subscribe(Record()); }
  ClickAtFrames({1});
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(ObservableTest, FirstPassesOneEventAndEachSubscriptionStartsAfresh) {
  Subscription a = Clicks().First().Subscribe(Record());
  ClickAtFrames({1, 2});
  a = Clicks().First().Subscribe(Record());
  ClickAtFrames({3, 4});
  EXPECT_THAT(seen, ElementsAre(1, 3));
}

struct ThrottleCase {
  std::string name;
  double seconds;
  std::vector<int> frames;
  std::vector<int> passed;
};

class ThrottleFirstTest : public ObservableTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleFirstTest, PassesTheFirstEventOfEachWindowOfGameTime) {
  Subscription s = Clicks().ThrottleFirst(GetParam().seconds).Subscribe(Record());
  ClickAtFrames(GetParam().frames);
  EXPECT_EQ(seen, GetParam().passed);
}

// In the fourth case the click at 1 opens a window ending at 31, so 20 and 30 are dropped; 31
// passes and opens one ending at 61, which drops 40.
INSTANTIATE_TEST_SUITE_P(Windows, ThrottleFirstTest,
                         ::testing::Values(
                             // 0.5 s is 30 frames.
                             ThrottleCase{"TwoClicksInsideTheWindowPassOnce", 0.5, {1, 19}, {1}},
                             ThrottleCase{"TwoClicksFurtherApartPassTwice", 0.5, {1, 37}, {1, 37}},
                             ThrottleCase{"AClickExactlyAtTheWindowsEndPasses", 0.5, {1, 31}, {1, 31}},
                             ThrottleCase{"DroppedClicksDoNotExtendTheWindow", 0.5, {1, 20, 30, 31, 40}, {1, 31}},
                             ThrottleCase{"ClicksInOneFramePassOnce", 0.25, {5, 5, 5}, {5}}),
                         [](const ::testing::TestParamInfo<ThrottleCase>& info) { return info.param.name; });

TEST_F(ObservableTest, ThrottleFirstCountsRealTimeSoAPausedGameStillTakesClicks) {
  Subscription s = Clicks().ThrottleFirst(0.25).Subscribe(Record());
  ClickAtFrames({1});
  Time::SetTimeScale(0.0f);
  // Counted from the click just made, with a window of 15 frames: 10 is too early, 17 passes and
  // restarts the window, and 40 comes 23 frames later.
  ClickAtFrames({10, 17, 40});
  Time::SetTimeScale(1.0f);
  EXPECT_THAT(seen, ElementsAre(1, 17, 40));
}

TEST_F(ObservableTest, TakeUntilDestroyedDeliversNothingOnceTheObjectGoes) {
  SceneObject& holder = World::Create("Holder");
  Subscription s = Clicks().TakeUntilDestroyed(holder).Subscribe(Record());
  ClickAtFrames({1});
  // The holder is not the event's owner, so the event keeps firing and only the filter can silence
  // the stream.
  World::Destroy(holder);
  ClickAtFrames({2});
  env.runtime.RunFrames(1);
  ClickAtFrames({4});
  EXPECT_THAT(seen, ElementsAre(1));
}

TEST_F(ObservableTest, DisposingAfterTheEventsOwnerIsGoneIsSafe) {
  Subscription s = Clicks().Subscribe(Record());
  World::Destroy(object);
  env.runtime.RunFrames(1);  // the component and its event are freed
  // The dispose function finds its reference to the owner empty and skips RemoveListener, which
  // would touch the freed event.
  s.Dispose();
  EXPECT_TRUE(s.IsDisposed());
}

TEST_F(ObservableTest, FiltersCombineInOrder) {
  Subscription s = Clicks().ThrottleFirst(0.5).First().Subscribe(Record());
  // The throttle's window ends at 31, so it lets 40 through and First has to stop it.
  ClickAtFrames({1, 2, 40});
  EXPECT_THAT(seen, ElementsAre(1));
}

}  // namespace
}  // namespace Engine::Reactive
