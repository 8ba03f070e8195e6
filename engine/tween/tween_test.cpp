/*
 * These tests run tweens through the test runtime's frames of 1/60 s and check exact landing, the
 * single callback, death with a target, shortest-way rotation and killing. Each test starts a
 * tween, runs a counted number of frames and compares the value reached with the curve or the end.
 */
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"
#include "engine/tween/tween.h"

namespace Engine {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  Testing::TestRuntime env;
  Runtime& rt = env.runtime;
};

TEST_F(TweenTest, LandsExactlyOnEndAndCallsBackOnce) {
  float value = 0.1f;
  int calls = 0;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.25f).OnComplete([&] { ++calls; });
  rt.RunFrames(1);
  // Out-quad: after 1/60 s of 0.25 s, progress p = t(2 - t) with t = 1/15.
  const float t = (1.0f / 60.0f) / 0.25f;
  // Here p is 29/225, about 0.129, so the expected value is about 0.177.
  EXPECT_NEAR(value, 0.1f + 0.6f * t * (2 - t), 1e-5f);
  rt.RunFrames(30);
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rt.Tweens().Count(), 0u);
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallback) {
  SceneObject& o = World::Create("o");
  int calls = 0;
  TweenHandle h = Tweens::LocalMove(o.GetNode(), {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  rt.RunFrames(2);
  World::Destroy(o);
  // 100 frames are about 1.67 s, past the 1 s duration, so a surviving tween would have called
  // back by now.
  rt.RunFrames(100);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, LocalMoveAndRotateReachTheirEnds) {
  SceneObject& o = World::Create("o");
  o.GetNode().SetLocalRotation(Math::Euler(0, 10, 0));
  Tweens::LocalMove(o.GetNode(), {1.75f, 0, 3}, 0.3f);
  // 350 degrees is 20 degrees the short way round.
  const Quat end = Math::Euler(0, 350, 0);
  // The linear curve makes half the time half the turn: from 10 towards -10 degrees, that is 0.
  Tweens::LocalRotate(o.GetNode(), end, 0.3f).SetEase([](float x) { return x; });
  rt.RunFrames(9);  // 0.15 s: halfway in linear time
  EXPECT_NEAR(Math::Angle(o.GetNode().LocalRotation(), Math::Euler(0, 0, 0)), 0.0f, 0.05f);
  // 19 frames in total are about 0.317 s, just past 0.3 s.
  rt.RunFrames(10);
  EXPECT_EQ(o.GetNode().LocalPosition(), Vec3(1.75f, 0, 3));
  EXPECT_EQ(o.GetNode().LocalRotation(), end);
}

TEST_F(TweenTest, KilledTweenStopsWhereItIs) {
  float value = 0.0f;
  TweenHandle h = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  rt.RunFrames(3);
  const float reached = value;
  h.Kill();
  rt.RunFrames(3);
  EXPECT_EQ(value, reached);
  EXPECT_GT(reached, 0.0f);
}

}  // namespace
}  // namespace Engine
