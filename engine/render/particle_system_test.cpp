#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

TEST(ParticleSystemTest, EmitAtLaunchesFromTheGivenPointAndEmitFromTheNode) {
  Testing::TestRuntime env;
  SceneObject& object = World::Create("Sparks");
  object.GetNode().SetPosition({1.0f, 2.0f, 3.0f});
  ParticleSystem& particles = object.AddComponent<ParticleSystem>();

  particles.EmitAt({-4.0f, 5.0f, 30.0f}, 1);
  particles.Emit(2);
  ASSERT_EQ(particles.Particles().size(), 3u);
  EXPECT_EQ(particles.Particles()[0].position, Vec3(-4.0f, 5.0f, 30.0f));
  EXPECT_EQ(particles.Particles()[1].position, Vec3(1.0f, 2.0f, 3.0f));
  // The emitter's shape still gives the direction: a sphere shape's speed in any direction.
  EXPECT_NEAR(Math::Length(particles.Particles()[0].velocity), 4.0f, 1e-4f);
}

}  // namespace
}  // namespace Engine
