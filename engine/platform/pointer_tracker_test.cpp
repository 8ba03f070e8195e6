#include "engine/platform/pointer_tracker.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class PointerTrackerTest : public ::testing::Test {
 protected:
  static constexpr PointerTracker::Source mouse{false, 0};
  static constexpr PointerTracker::Source finger1{true, 1};
  static constexpr PointerTracker::Source finger2{true, 2};

  void ExpectState(bool down, bool held, bool up, Vec2 position) {
    const PointerState& s = tracker.State();
    EXPECT_EQ(s.Down, down);
    EXPECT_EQ(s.Held, held);
    EXPECT_EQ(s.Up, up);
    EXPECT_EQ(s.Position, position);
  }

  PointerTracker tracker;
};

TEST_F(PointerTrackerTest, PressHoldReleaseOverFrames) {
  tracker.BeginFrame();
  tracker.Press(mouse, {10, 20});
  ExpectState(true, true, false, {10, 20});
  tracker.BeginFrame();
  tracker.Move(mouse, {30, 20});
  ExpectState(false, true, false, {30, 20});
  tracker.BeginFrame();
  tracker.Release(mouse, {40, 25});
  ExpectState(false, false, true, {40, 25});
  tracker.BeginFrame();
  ExpectState(false, false, false, {40, 25});
}

TEST_F(PointerTrackerTest, ATapWithinOneFrameIsDownAndUp) {
  tracker.BeginFrame();
  tracker.Press(finger1, {5, 5});
  tracker.Release(finger1, {6, 5});
  ExpectState(true, false, true, {6, 5});
}

TEST_F(PointerTrackerTest, OnlyTheFirstSourceDrivesThePointer) {
  tracker.BeginFrame();
  tracker.Press(finger1, {1, 1});
  tracker.Press(finger2, {9, 9});  // a second finger is ignored
  tracker.Press(mouse, {7, 7});    // and so is the mouse while a finger holds
  tracker.Move(finger2, {8, 8});
  tracker.Move(mouse, {6, 6});
  ExpectState(true, true, false, {1, 1});
  tracker.BeginFrame();
  tracker.Release(finger2, {8, 8});
  tracker.Release(mouse, {6, 6});
  ExpectState(false, true, false, {1, 1});
  tracker.Release(finger1, {2, 2});
  ExpectState(false, false, true, {2, 2});
  // With nothing held the mouse hovers, fingers do not.
  tracker.BeginFrame();
  tracker.Move(finger2, {50, 50});
  tracker.Move(mouse, {3, 4});
  ExpectState(false, false, false, {3, 4});
  tracker.Press(finger2, {5, 5});
  ExpectState(true, true, false, {5, 5});
}

TEST_F(PointerTrackerTest, CancelEndsAHeldPointerInPlace) {
  tracker.Cancel();
  ExpectState(false, false, false, {0, 0});
  tracker.Press(mouse, {4, 4});
  tracker.BeginFrame();
  tracker.Cancel();
  ExpectState(false, false, true, {4, 4});
  tracker.BeginFrame();
  tracker.Release(mouse, {9, 9});  // the release after a cancel belongs to nobody
  ExpectState(false, false, false, {4, 4});
}

}  // namespace
}  // namespace Engine
