#include "app/game/flow/clear_state.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/testing/test_runtime.h"
#include "math/quat.h"

namespace App::GameScene::Controllers::States {
namespace {

// A light that falls down and ahead to the left turns about the vertical until it falls down
// and back to the right: toward the front of runners that face the way they ran.
TEST(ClearStateLight, TheLightTurnsHalfRoundAboutTheVerticalInOneSecond) {
  Engine::Testing::TestRuntime env;
  Engine::SceneObject& sun = Engine::World::Create("Sun");
  sun.AddComponent<Engine::Light>();
  Engine::Node& node = sun.GetNode();
  node.SetLocalRotation(Math::AngleAxis(-30.0f, Vec3(0, 1, 0)) * Math::AngleAxis(50.0f, Vec3(1, 0, 0)));
  const auto travel = [&] { return node.Rotation() * Vec3(0.0f, 0.0f, 1.0f); };
  ASSERT_NEAR(travel().x, -0.3214f, 1e-3f);
  ASSERT_NEAR(travel().y, -0.7660f, 1e-3f);
  ASSERT_NEAR(travel().z, 0.5567f, 1e-3f);

  ClearState::RotateLightToUnit();
  env.runtime.RunFrames(30);
  EXPECT_GT(travel().x, -0.3f) << "under way after half a second";
  EXPECT_LT(travel().z, 0.5f);
  env.runtime.RunFrames(31);
  EXPECT_NEAR(travel().x, 0.3214f, 1e-3f);
  EXPECT_NEAR(travel().y, -0.7660f, 1e-3f) << "as steep as before";
  EXPECT_NEAR(travel().z, -0.5567f, 1e-3f);
}

TEST(ClearStateLight, WithoutALightNothingTurns) {
  Engine::Testing::TestRuntime env;
  Engine::SceneObject& other = Engine::World::Create("Not a light");
  const Quat before = other.GetNode().LocalRotation();
  EXPECT_NO_THROW(ClearState::RotateLightToUnit());
  env.runtime.RunFrames(61);
  EXPECT_EQ(other.GetNode().LocalRotation(), before);
}

}  // namespace
}  // namespace App::GameScene::Controllers::States
