#include "engine/platform/pointer_tracker.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class PointerTrackerTest : public ::testing::Test {
 protected:
  static constexpr PointerTracker::Source Mouse{false, 0};
  static constexpr PointerTracker::Source Finger1{true, 1};
  static constexpr PointerTracker::Source Finger2{true, 2};

  // Compares all four fields at once, so a flag that should have stayed clear is caught too.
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
  tracker.Press(Mouse, {10, 20});
  ExpectState(true, true, false, {10, 20});
  tracker.BeginFrame();
  tracker.Move(Mouse, {30, 20});
  ExpectState(false, true, false, {30, 20});
  tracker.BeginFrame();
  tracker.Release(Mouse, {40, 25});
  ExpectState(false, false, true, {40, 25});
  tracker.BeginFrame();
  // With no new event the flags clear, but the position stays where the release left it.
  ExpectState(false, false, false, {40, 25});
}

TEST_F(PointerTrackerTest, ATapWithinOneFrameIsDownAndUp) {
  tracker.BeginFrame();
  tracker.Press(Finger1, {5, 5});
  tracker.Release(Finger1, {6, 5});
  // Held is already false here, so only the flags show that a tap took place.
  ExpectState(true, false, true, {6, 5});
}

// A quick flick: down and moved within one frame; where it went down is kept for the frame.
TEST_F(PointerTrackerTest, APressThatMovesWithinItsFrameKeepsWhereItWentDown) {
  tracker.BeginFrame();
  tracker.Press(Mouse, {60, 400});
  tracker.Move(Mouse, {135, 400});
  ExpectState(true, true, false, {135, 400});
  EXPECT_EQ(tracker.State().DownPosition, Vec2(60, 400));
}

TEST_F(PointerTrackerTest, OnlyTheFirstSourceDrivesThePointer) {
  tracker.BeginFrame();
  tracker.Press(Finger1, {1, 1});
  tracker.Press(Finger2, {9, 9});  // a second finger is ignored
  tracker.Press(Mouse, {7, 7});    // and so is the Mouse while a finger holds
  tracker.Move(Finger2, {8, 8});
  tracker.Move(Mouse, {6, 6});
  ExpectState(true, true, false, {1, 1});
  tracker.BeginFrame();
  tracker.Release(Finger2, {8, 8});
  tracker.Release(Mouse, {6, 6});
  // Releases from sources that do not hold the pointer must neither end it nor move it.
  ExpectState(false, true, false, {1, 1});
  tracker.Release(Finger1, {2, 2});
  ExpectState(false, false, true, {2, 2});
  // With nothing held the Mouse hovers, fingers do not.
  tracker.BeginFrame();
  tracker.Move(Finger2, {50, 50});
  tracker.Move(Mouse, {3, 4});
  ExpectState(false, false, false, {3, 4});
  // The ignored finger can take the pointer now, because the release of the first one cleared the
  // holder.
  tracker.Press(Finger2, {5, 5});
  ExpectState(true, true, false, {5, 5});
}

TEST_F(PointerTrackerTest, CancelEndsAHeldPointerInPlace) {
  // Cancelling with nothing held must not report an Up.
  tracker.Cancel();
  ExpectState(false, false, false, {0, 0});
  tracker.Press(Mouse, {4, 4});
  // Clears Down from the press, so the next check sees the cancel's Up alone.
  tracker.BeginFrame();
  tracker.Cancel();
  ExpectState(false, false, true, {4, 4});
  tracker.BeginFrame();
  tracker.Release(Mouse, {9, 9});  // the release after a cancel belongs to nobody
  ExpectState(false, false, false, {4, 4});
}

}  // namespace
}  // namespace Engine
