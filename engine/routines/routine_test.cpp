/*
 * Drives step routines through a whole test runtime and checks on which frame each step happens.
 * Routines write marks into a shared log, the tests run a fixed number of 1/60 s frames, and the
 * log is compared with the expected order and frame numbers. Stops and errors are checked through
 * handles, the scheduler's count and what RunFrames throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routines/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

class RoutineTest : public ::testing::Test {
 protected:
  Testing::TestRuntime env;
  Runtime& rt = env.runtime;
  std::vector<std::string> log;

  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

TEST_F(RoutineTest, WaitSecondsResumesOnTheFrameTheTimeIsReached) {
  rt.RunFrames(3);  // start mid-run, at frame 3
  SceneObject& owner = World::Create("owner");
  // The closure is a named local because a coroutine lambda reads its captures through the closure
  // object, which must outlive the routine.
  auto body = [this]() -> Routine {
    Mark("start");
    co_await WaitSeconds{0.2f};
    Mark("after 0.2");
    co_await WaitSeconds{0.0f};
    Mark("after 0");
  };
  StartRoutine(owner, body());
  rt.RunFrames(20);
  // 0.2 s at exact 1/60 s frames is 12 frames; even a zero wait lasts to the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"start@3", "after 0.2@15", "after 0@16"}));
}

TEST_F(RoutineTest, NestedRoutinesAndHandlesAreAwaited) {
  SceneObject& owner = World::Create("owner");
  auto inner = [this]() -> Routine {
    Mark("inner");
    co_await NextFrame{};
    Mark("inner done");
  };
  auto other = [this]() -> Routine {
    co_await WaitSeconds{0.1f};
    Mark("other done");
  };
  // Started before outer, so it comes first in each pass: it ends on frame 6 (0.1 s) and outer
  // sees that on the same frame.
  RoutineHandle otherHandle = StartRoutine(owner, other());
  auto outer = [&, this]() -> Routine {
    // Awaited directly, inner goes on within outer's own turn, so both marks fall on frame 1.
    co_await inner();
    Mark("outer after inner");
    co_await otherHandle;
    Mark("outer after other");
  };
  StartRoutine(owner, outer());
  rt.RunFrames(10);
  // A routine that waits for one started before it resumes in the same pass.
  EXPECT_EQ(log, (std::vector<std::string>{"inner@0", "inner done@1", "outer after inner@1", "other done@6",
                                           "outer after other@6"}));
  EXPECT_FALSE(otherHandle.IsRunning());
}

TEST_F(RoutineTest, StopsWithItsOwnerAndOnRequest) {
  SceneObject& owner = World::Create("owner");
  auto forever = [this]() -> Routine {
    for (;;) {
      Mark("tick");
      co_await NextFrame{};
    }
  };
  RoutineHandle a = StartRoutine(owner, forever());
  rt.RunFrames(2);
  // The next ResumeReady checks the owner before the wait, so frame 3 adds no tick.
  World::Destroy(owner);
  rt.RunFrames(3);
  EXPECT_FALSE(a.IsRunning());
  // Ticks at frame 0 (start), 1 and 2; a destroy request ends it at once.
  EXPECT_EQ(log.size(), 3u);

  SceneObject& second = World::Create("second");
  RoutineHandle b = StartRoutine(second, forever());
  // The start has already logged the fourth tick; the stop comes before any frame could add a
  // fifth.
  b.Stop();
  rt.RunFrames(2);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ErrorsInsideARoutineReachTheLoop) {
  SceneObject& owner = World::Create("owner");
  auto failing = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("broken step");
  };
  // The error is thrown in the nested routine on frame 1 and passes through outer, which does not
  // catch it, out of RunFrames.
  auto outer = [&]() -> Routine { co_await failing(); };
  StartRoutine(owner, outer());
  EXPECT_THROW(rt.RunFrames(2), std::runtime_error);
}

}  // namespace
}  // namespace Engine
