/*
 * Drives a gesture recogniser with scripted pointer input, frame by frame, and checks the events
 * it reports. The fixture routes a scripted pointer into a test runtime and hangs the recogniser
 * on a component, so touches reach it through the frame loop and its callback appends to a list
 * the tests read. A test queues held and released frames first, then runs frames to play them.
 * Later tests look at the recogniser between frames for its hold time and positions, and the last
 * ones call its static slot functions directly.
 */
#include "app/game/squad/gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/pointer_input.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Entities {
namespace {

struct Event {
  Gesture::Kind kind;
  float x;
  float direction;
  // Floats are compared exactly. That works here because the positions are whole numbers, so their
  // differences carry no rounding.
  bool operator==(const Event&) const = default;
};

// Updates a recogniser inside the frame, as the play state does.
class GestureDriver final : public Engine::Component {
 public:
  // Declared before the recogniser, whose callback writes into it, so the list is built first and
  // destroyed last.
  std::vector<Event> events;
  Gesture gesture{[this](Gesture::Kind kind, float x, float direction) { events.push_back({kind, x, direction}); }};

 protected:
  void Update() override { gesture.Update(); }
};

// The constructor body runs once all members exist, so the runtime is handed a pointer source that
// is already built. The driver pointer does not own the component.
class GestureTest : public testing::Test {
 protected:
  GestureTest() {
    env.runtime.SetPointerSource(&pointer);
    driver = &Engine::World::Create("Play").AddComponent<GestureDriver>();
  }
  // Runs until the script is played, and a frame more for the release.
  void Play() {
    while (!pointer.Idle()) env.runtime.RunFrames(1);
    // An idle script means its last frame has been handed out, so these extra frames let the
    // recogniser act on it and would also expose a second, unwanted event.
    env.runtime.RunFrames(2);
  }

  Engine::Testing::TestRuntime env;
  Engine::ScriptedPointer pointer;
  GestureDriver* driver = nullptr;
};

// One touch script: x positions of held frames, then the x of the release.
struct TouchCase {
  const char* name;
  std::vector<float> held;
  float releasedAt;
  float direction;
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class TouchEvents : public GestureTest, public testing::WithParamInterface<TouchCase> {};

TEST_P(TouchEvents, ReportOneEventFromTheTouchToTheLastHeldFrame) {
  const TouchCase& c = GetParam();
  for (float x : c.held) pointer.Press(Vec2(x, 900.0f));
  pointer.Release(Vec2(c.releasedAt, 900.0f));
  Play();
  ASSERT_EQ(driver->events.size(), 1u);
  // The event carries the x where the touch began and the signed travel to the last held x:
  // SwipeRight gives 500 and 650 - 500 = 150.
  EXPECT_EQ(driver->events[0], (Event{Gesture::Kind::PositionChange, c.held.front(), c.direction}));
  EXPECT_EQ(driver->gesture.CurrentState(), Gesture::State::Idle);
}

INSTANTIATE_TEST_SUITE_P(Gesture, TouchEvents,
                         testing::Values(TouchCase{"SwipeRight", {500, 560, 620, 650}, 650, 150},
                                         TouchCase{"SwipeLeft", {800, 600, 300}, 300, -500},
                                         // the release frame's position is not read
                                         TouchCase{"ReleaseFurtherOut", {500, 650}, 900, 150},
                                         TouchCase{"DownThenUp", {420}, 700, 0},
                                         TouchCase{"HeldStill", {300, 300, 300, 300, 300, 300}, 300, 0},
                                         TouchCase{"BackToWhereItBegan", {500, 700, 500}, 500, 0}),
                         Engine::Testing::CaseName{});

TEST_F(GestureTest, ATapWithinOneFrameReportsNoTravel) {
  env.runtime.RunFrames(1);
  // A hand-made source for a touch that goes down and up between two polls: no poll ever reports
  // it as held, and just the first one sets the third field of the sample.
  struct Tap final : Engine::IPointerSource {
    bool fired = false;
    Engine::PointerSample Poll() override {
      if (fired) return {false, Vec2(333, 100)};
      fired = true;
      return {false, Vec2(333, 100), true};
    }
    Vec2 ScreenSize() const override { return {1080, 1920}; }
  } tap;
  env.runtime.SetPointerSource(&tap);
  // The first frame takes the tap; the other two show that it is not reported again.
  env.runtime.RunFrames(3);
  ASSERT_EQ(driver->events.size(), 1u);
  EXPECT_EQ(driver->events[0], (Event{Gesture::Kind::PositionChange, 333, 0}));
}

// A swipe of one frame (a desktop key's): down at 500 and at 650 by the frame's end, up in
// the next; the event comes with that release.
TEST_F(GestureTest, APressThatMovedWithinItsFirstFrameBeganWhereItWentDown) {
  pointer.Swipe(Vec2(500, 900), Vec2(650, 900), 1);
  env.runtime.RunFrames(1);
  EXPECT_TRUE(driver->events.empty());
  EXPECT_EQ(driver->gesture.TouchPosition().x, 500);
  EXPECT_EQ(driver->gesture.TrackingPosition().x, 650);
  env.runtime.RunFrames(1);
  ASSERT_EQ(driver->events.size(), 1u);
  EXPECT_EQ(driver->events[0], (Event{Gesture::Kind::PositionChange, 500, 150}));
}

TEST_F(GestureTest, HoldingProducesNothingUntilReleaseAndEachTouchOneEvent) {
  // The press is queued for exactly the 40 frames the loop runs, so the checks after it see a
  // touch that is still down.
  pointer.Press(Vec2(200, 500), 40);
  for (int i = 0; i < 40; ++i) env.runtime.RunFrames(1);
  EXPECT_TRUE(driver->events.empty());
  EXPECT_EQ(driver->gesture.CurrentState(), Gesture::State::DetectingPress);
  pointer.Release(Vec2(200, 500), 3);
  // Queued behind three released frames, so it counts as a separate touch. Its travel is 100 - 900
  // = -800.
  pointer.Swipe(Vec2(900, 500), Vec2(100, 500), 6);
  Play();
  ASSERT_EQ(driver->events.size(), 2u);
  EXPECT_EQ(driver->events[0], (Event{Gesture::Kind::PositionChange, 200, 0}));
  EXPECT_EQ(driver->events[1], (Event{Gesture::Kind::PositionChange, 900, -800}));
}

// Two of the three held frames are played before the reset, so the third arrives with the finger
// still down. Neither that frame nor the release after it may produce an event.
TEST_F(GestureTest, ResetDropsTheTouchInProgress) {
  pointer.Press(Vec2(200, 500), 3);
  env.runtime.RunFrames(2);
  driver->gesture.Reset();
  Play();
  EXPECT_TRUE(driver->events.empty());
  EXPECT_EQ(driver->gesture.CurrentState(), Gesture::State::Idle);
}

// Steady drift of the pointer per frame: within the travel threshold the touch counts as
// held still (its hold time grows); beyond it every frame restarts the hold.
struct DriftCase {
  const char* name;
  Vec2 perFrame;
  bool stillHeld;
};
void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.name; }

class Drift : public GestureTest, public testing::WithParamInterface<DriftCase> {};

TEST_P(Drift, BelowTheTravelThresholdTheTouchCountsAsHeldStill) {
  const DriftCase& c = GetParam();
  constexpr int Frames = 12;
  // Frame i lies i steps from the start, so the distance between neighbouring frames is constant
  // and each frame meets the threshold with the same travel.
  for (int i = 0; i < Frames; ++i) pointer.Press(Vec2(500, 900) + c.perFrame * static_cast<float>(i));
  for (int i = 0; i < Frames; ++i) env.runtime.RunFrames(1);
  // The first frame only takes the touch; the others each add a frame or restart.
  EXPECT_NEAR(driver->gesture.TouchingTime(), c.stillHeld ? (Frames - 1) / 60.0f : 0.0f, 1e-4f);
  EXPECT_TRUE(driver->events.empty());
}

// The diagonal cases show that the length of the step counts, not each axis: (2.8, 2.8) is about
// 3.96 pixels long and is held, (3, 3) is about 4.24 and is not. A step of exactly 4 still counts
// as held.
INSTANTIATE_TEST_SUITE_P(Gesture, Drift,
                         testing::Values(DriftCase{"Still", {0, 0}, true}, DriftCase{"TwoPixels", {2, 0}, true},
                                         DriftCase{"FourPixelsExactly", {0, 4}, true},
                                         DriftCase{"DiagonalJustInside", {2.8f, 2.8f}, true},
                                         DriftCase{"DiagonalJustOutside", {3, 3}, false},
                                         DriftCase{"FivePixels", {-5, 0}, false}),
                         Engine::Testing::CaseName{});

TEST_F(GestureTest, ResetPressDetectionRestartsTheHoldAtAPosition) {
  pointer.Press(Vec2(500, 900), 10);
  env.runtime.RunFrames(8);
  // Without a hold time above zero here, the check for zero after the reset would prove nothing.
  ASSERT_GT(driver->gesture.TouchingTime(), 0.0f);
  driver->gesture.ResetPressDetection(Vec3(510, 900, 0));
  EXPECT_EQ(driver->gesture.TouchingTime(), 0.0f);
  EXPECT_EQ(driver->gesture.TrackingPosition(), Vec3(510, 900, 0));
  // The reset moves the tracked position to 510 but leaves the place where the touch began, from
  // which travel is measured, at 500.
  EXPECT_EQ(driver->gesture.TouchPosition(), Vec3(500, 900, 0));
}

struct SlotCase {
  const char* name;
  float x;
  int slot;
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotUnderTouch : public GestureTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(SlotUnderTouch, SplitsTheScreenTwoFifthsOneFifthTwoFifths) {
  env.runtime.RunFrames(1);  // the pointer learns the screen size
  EXPECT_EQ(Gesture::GetPlayerUnitIndex(Vec3(GetParam().x, 700, 0)), GetParam().slot);
}

// On a screen 1080 wide the edges fall at 2/5, which is 432, and 3/5, which is 648. An edge
// belongs to the part on its right, so 431 is slot 2 and 432 is slot 1.
INSTANTIATE_TEST_SUITE_P(Gesture, SlotUnderTouch,
                         testing::Values(SlotCase{"LeftEdge", 0, 2}, SlotCase{"JustLeftOfMiddle", 431, 2},
                                         SlotCase{"MiddleStarts", 432, 1}, SlotCase{"Centre", 540, 1},
                                         SlotCase{"JustRightOfMiddle", 647, 1}, SlotCase{"RightStarts", 648, 0},
                                         SlotCase{"RightEdge", 1080, 0}),
                         Engine::Testing::CaseName{});

// The result is one step from the first index toward the second, so 0 toward 2 stops at 1. The
// last check fixes the answer for equal indices at 2: slot 1.
TEST(GestureNeighbour, IsTheNextSlotTowardTheOther) {
  EXPECT_EQ(Gesture::GetNeighbourUnitIndex(1, 2), 2);
  EXPECT_EQ(Gesture::GetNeighbourUnitIndex(1, 0), 0);
  EXPECT_EQ(Gesture::GetNeighbourUnitIndex(0, 2), 1);
  EXPECT_EQ(Gesture::GetNeighbourUnitIndex(2, 2), 1);
}

}  // namespace
}  // namespace App::GameScene::Entities
