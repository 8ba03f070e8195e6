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
