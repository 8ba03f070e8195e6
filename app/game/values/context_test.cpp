#include "app/game/values/context.h"

#include <gtest/gtest.h>

#include "engine/testing/test_runtime.h"

namespace App::GameScene {
namespace {

TEST(Context, FindsTheScenesInstanceAndForgetsItWhenDestroyed) {
  Engine::Testing::TestRuntime env;
  EXPECT_EQ(Context::Instance(), nullptr);
  Engine::SceneObject& first = Engine::World::Create("Context");
  Context& context = first.AddComponent<Context>();
  EXPECT_EQ(Context::Instance(), &context);

  Engine::World::Destroy(first);
  env.runtime.RunFrames(1);
  EXPECT_EQ(Context::Instance(), nullptr);

  // The next game scene registers its own.
  Context& next = Engine::World::Create("Context").AddComponent<Context>();
  EXPECT_EQ(Context::Instance(), &next);
}

// A runtime run inside another (a benchmark's game scene beside a test's) has its own
// scene; the outer one's Context is found again once the inner runtime is gone.
TEST(Context, FindsTheRunningRuntimesInstance) {
  Engine::Testing::TestRuntime outer;
  Context& outerContext = Engine::World::Create("Context").AddComponent<Context>();
  ASSERT_EQ(Context::Instance(), &outerContext);
  {
    Engine::Testing::TestRuntime inner;
    EXPECT_EQ(Context::Instance(), nullptr) << "the outer runtime's scene is not running";
    Context& innerContext = Engine::World::Create("Context").AddComponent<Context>();
    EXPECT_EQ(Context::Instance(), &innerContext);
  }
  EXPECT_EQ(Context::Instance(), &outerContext);
}

TEST(Context, SkipsAnInactiveObject) {
  Engine::Testing::TestRuntime env;
  Engine::SceneObject& hidden = Engine::World::Create("Hidden");
  hidden.AddComponent<Context>();
  hidden.SetActive(false);
  EXPECT_EQ(Context::Instance(), nullptr);
  hidden.SetActive(true);
  EXPECT_NE(Context::Instance(), nullptr);
}

}  // namespace
}  // namespace App::GameScene
