/*
 * Plays scripted touches frame by frame and looks at where the tap and drag systems put their
 * particles. The fixture writes a template with its own camera and two systems of motionless,
 * long-lived particles, so that both their number and their position can still be read after the
 * touch. Expected positions go through the same camera projection as the effect.
 */
#include "kit/effects/tap_effect.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Pavobox::Effects {
namespace {

// Still particles that live long enough to be counted where they were emitted.
constexpr const char* Sparks = R"({"type": "ParticleSystem", "_startSpeed": 0, "_gravity": 0, "_lifetime": 100})";

// Finds the camera and both systems by child index, so the order of the children in the template
// must match.
class TapEffectTest : public ::testing::Test {
 protected:
  TapEffectTest() {
    env.runtime.SetPointerSource(&pointer);
    env.assets.Write("Prefabs/UI/TapEffect.json", std::string(R"({"name": "TapEffect",
        "components": [{"type": "TapEffect", "_camera": {"ref": "Camera"}, "_particleSystem": {"ref": "Tap"},
                        "_particleOnDrag": {"ref": "Drag"}}],
        "children": [{"name": "Camera", "position": [2, 1, -10], "components": [{"type": "Camera"}]},
                     {"name": "Tap", "components": [)") +
                                                      Sparks + R"(]},
                     {"name": "Drag", "components": [)" +
                                                      Sparks + "]}]}");
    TapEffect& effect = TapEffect::Create("Prefabs/UI/TapEffect");
    Engine::Node& root = effect.GetNode();
    camera = root.Children()[0]->Owner().GetComponent<Engine::Camera>();
    tap = root.Children()[1]->Owner().GetComponent<Engine::ParticleSystem>();
    drag = root.Children()[2]->Owner().GetComponent<Engine::ParticleSystem>();
  }
  // Where a particle emitted under a screen point lies.
  Vec3 Under(Vec2 screen) const {
    const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 30.0f}, pointer.ScreenSize());
    // The camera stands at z -10 in the template, which puts the emission plane at z 20.
    return {world.x, world.y, -10.0f + 30.0f};
  }

  Engine::Testing::TestRuntime env;
  Engine::ScriptedPointer pointer;
  Engine::Camera* camera = nullptr;
  Engine::ParticleSystem* tap = nullptr;
  Engine::ParticleSystem* drag = nullptr;
};

// Holding still for 30 frames covers no distance, so after the first frame neither system may emit
// again.
TEST_F(TapEffectTest, ATouchHeldStillEmitsOneTapParticleUnderTheFinger) {
  pointer.Press({540, 960}, 30);
  env.runtime.RunFrames(30);
  ASSERT_EQ(tap->Particles().size(), 1u);
  EXPECT_EQ(drag->Particles().size(), 0u);
  const Vec3 at = tap->Particles()[0].position;
  EXPECT_NEAR(at.x, 2.0f, 1e-4f) << "the screen's centre is straight ahead of the camera";
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  EXPECT_EQ(at.z, 20.0f);
}

// Goes from x 100 to 200 in single pixels: one frame for the press and 100 for the moves. The tap
// marks 100, the drag particles fall at 148 and 196, and the last 4 pixels are too few for a
// third.
TEST_F(TapEffectTest, ASlowDragOf100PixelsEmitsAt48And96Pixels) {
  pointer.Press({100, 500});
  for (int x = 1; x <= 100; ++x) pointer.Press({100.0f + x, 500});
  env.runtime.RunFrames(101);
  EXPECT_EQ(tap->Particles().size(), 1u);
  ASSERT_EQ(drag->Particles().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Vec3 expected = Under({100.0f + 48.0f * static_cast<float>(i + 1), 500});
    EXPECT_NEAR(drag->Particles()[i].position.x, expected.x, 1e-4f) << "particle " << i;
    EXPECT_NEAR(drag->Particles()[i].position.y, expected.y, 1e-4f) << "particle " << i;
  }
  // Makes sure the two expected points differ, or the comparisons above would prove little.
  EXPECT_NE(Under({148, 500}).x, Under({196, 500}).x);
}

// The second touch lands only 5 pixels from the first, far below the drag spacing. It still counts
// as a tap, because the frame without a touch between them ends the first one.
TEST_F(TapEffectTest, LiftingAndTouchingAgainEmitsATapParticleWhereverItIs) {
  pointer.Press({300, 300}, 2);
  pointer.Release({300, 300});
  pointer.Press({305, 300}, 2);
  pointer.Release({305, 300});
  env.runtime.RunFrames(6);
  ASSERT_EQ(tap->Particles().size(), 2u);
  EXPECT_EQ(drag->Particles().size(), 0u);
  EXPECT_NEAR(tap->Particles()[1].position.x, Under({305, 300}).x, 1e-4f);
}

// With its own camera destroyed the effect's reference is empty, and the loaded scene brings no
// camera either, so the one created here is the only one to find. The different z, 30 in place of
// 20, shows which camera was used.
TEST_F(TapEffectTest, WithoutItsOwnCameraItUsesTheOneThatDrawsAndSurvivesSceneLoads) {
  Engine::World::Destroy(camera->Owner());
  env.assets.Write("Scenes/Next.json", R"({"objects": [{"name": "Thing"}]})");
  env.runtime.LoadSceneNow("Next");
  EXPECT_TRUE(tap->Owner().Persistent());
  Engine::World::Create("Scene Camera").AddComponent<Engine::Camera>();
  pointer.Press({540, 960});
  env.runtime.RunFrames(1);
  ASSERT_EQ(tap->Particles().size(), 1u);
  EXPECT_NEAR(tap->Particles()[0].position.z, 30.0f, 1e-4f) << "30 in front of the scene's camera at z 0";
}

// Stands outside the fixture, whose constructor would already create a working effect.
TEST(TapEffectCreateTest, ATemplateWithoutATapEffectIsAnErrorNamingIt) {
  Engine::Testing::TestRuntime env;
  env.assets.Write("Prefabs/Plain.json", R"({"name": "Plain"})");
  try {
    TapEffect::Create("Prefabs/Plain");
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/Plain"), std::string::npos);
  }
}

}  // namespace
}  // namespace Pavobox::Effects
