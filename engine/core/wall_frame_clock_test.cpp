// The window's frame clock after a reset: the next frame is due at once and counts as one
// frame at the target rate, so the first frame shown waits for no frame before it.
#include <gtest/gtest.h>

#include "engine/core/time.h"

namespace Engine {
namespace {

TEST(WallFrameClockTest, AfterAResetTheNextFrameCountsAsOneFrameAtTheTargetRate) {
  WallFrameClock clock;
  for (const int rate : {60, 30}) {
    clock.Reset(rate);
    const double delta = clock.NextDelta(rate);
    EXPECT_GE(delta, 1.0 / rate);
    EXPECT_LT(delta, 1.0 / rate + 0.5) << "a frame's time, not the time since the clock was made";
  }
  clock.Reset(0);
  EXPECT_LT(clock.NextDelta(0), 0.5) << "no target rate: only the time since the reset";
}

}  // namespace
}  // namespace Engine
