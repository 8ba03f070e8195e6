#include <gtest/gtest.h>

#include "engine/input/pointer_input.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

TEST(PointerInputTest, ScriptedPressHoldReleaseGivesOneDownAndOneUp) {
  Testing::TestRuntime env;
  ScriptedPointer pointer({720, 1280});
  env.runtime.SetPointerSource(&pointer);
  pointer.Press({100, 200}, 3);
  pointer.Release({120, 200});
  struct Expect {
    bool down, held, up;
    float x;
  };
  const Expect frames[] = {{true, true, false, 100},
                           {false, true, false, 100},
                           {false, true, false, 100},
                           {false, false, true, 120},
                           {false, false, false, 120}};
  for (const Expect& e : frames) {
    env.runtime.RunFrames(1);
    EXPECT_EQ(Input::GetPointerDown(), e.down);
    EXPECT_EQ(Input::GetPointer(), e.held);
    EXPECT_EQ(Input::GetPointerUp(), e.up);
    EXPECT_EQ(Input::PointerPosition().x, e.x);
  }
  EXPECT_EQ(Input::ScreenSize(), Vec2(720, 1280));
}

TEST(PointerInputTest, SwipeMovesEvenlyAndEndsReleased) {
  Testing::TestRuntime env;
  ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  pointer.Swipe({0, 0}, {300, 0}, 4);
  std::vector<float> xs;
  while (!pointer.Idle()) {
    env.runtime.RunFrames(1);
    xs.push_back(Input::PointerPosition().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 100, 200, 300, 300}));
  EXPECT_TRUE(Input::GetPointerUp());
}

}  // namespace
}  // namespace Engine
