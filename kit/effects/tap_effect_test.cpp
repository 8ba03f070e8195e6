/*
 * Plays a scripted pointer, frame by frame, against an effect made from a small template, then
 * checks how many particles each emitter holds and where. The particles do not move, so a position
 * read after the run is the point of emission. Expected world positions follow from the template's
 * camera at (2, 1, -10) and the emission depth of 30.
 */
#include "kit/effects/tap_effect.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/asset_error.h"
#include "engine/testing/test_runtime.h"

namespace Pavobox::Effects {
namespace {

// Still particles that live long enough to be counted where they were emitted.
constexpr const char* Sparks = R"({"type": "ParticleSystem", "_startSpeed": 0, "_gravity": 0, "_lifetime": 100})";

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
    // The indices follow the order of the children in the template above; reordering them there
    // breaks these lookups.
    camera = root.Children()[0]->Owner().GetComponent<Engine::Camera>();
    tap = root.Children()[1]->Owner().GetComponent<Engine::ParticleSystem>();
    drag = root.Children()[2]->Owner().GetComponent<Engine::ParticleSystem>();
  }
  Engine::Testing::TestRuntime env;
  Engine::ScriptedPointer pointer;
  Engine::Camera* camera = nullptr;
  Engine::ParticleSystem* tap = nullptr;
  Engine::ParticleSystem* drag = nullptr;
};

TEST_F(TapEffectTest, ATouchHeldStillEmitsOneTapParticleUnderTheFinger) {
  pointer.Press({540, 960}, 30);
  env.runtime.RunFrames(30);
  ASSERT_EQ(tap->Particles().size(), 1u);
  EXPECT_EQ(drag->Particles().size(), 0u);
  const Vec3 at = tap->Particles()[0].position;
  EXPECT_NEAR(at.x, 2.0f, 1e-4f) << "the screen's centre is straight ahead of the camera";
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  // Camera z -10 plus the depth of 30.
  EXPECT_EQ(at.z, 20.0f);
}

TEST_F(TapEffectTest, ASlowDragOf100PixelsEmitsAt48And96Pixels) {
  pointer.Press({100, 500});
  for (int x = 1; x <= 100; ++x) pointer.Press({100.0f + x, 500});
  // One press at x 100 and 100 more up to 200 take 101 frames. The drag particles fall at 148 and
  // 196; the next would need 244.
  env.runtime.RunFrames(101);
  EXPECT_EQ(tap->Particles().size(), 1u);
  ASSERT_EQ(drag->Particles().size(), 2u);
  // 30 units ahead of the camera at (2, 1, -10), its 60-degree view of the 1080 x 1920
  // screen spans 34.64 units of height: 0.018042 units a pixel from the centre (540, 960).
  const Vec2 expected[] = {{-5.0725f, -7.2994f}, {-4.2065f, -7.2994f}};  // x 148 and 196, y 500
  // x 148 is 392 pixels left of the centre: 2 - 392 * 0.018042 = -5.0725. y 500 is 460 below it: 1
  // - 460 * 0.018042 is about -7.299.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(drag->Particles()[i].position.x, expected[i].x, 1e-3f) << "particle " << i;
    EXPECT_NEAR(drag->Particles()[i].position.y, expected[i].y, 1e-3f) << "particle " << i;
    EXPECT_EQ(drag->Particles()[i].position.z, 20.0f) << "particle " << i;
  }
}

TEST_F(TapEffectTest, LiftingAndTouchingAgainEmitsATapParticleWhereverItIs) {
  pointer.Press({300, 300}, 2);
  pointer.Release({300, 300});
  // Only 5 pixels from the first touch, far under the 48 of a drag: a new touch emits without
  // regard to the spacing.
  pointer.Press({305, 300}, 2);
  pointer.Release({305, 300});
  env.runtime.RunFrames(6);
  ASSERT_EQ(tap->Particles().size(), 2u);
  EXPECT_EQ(drag->Particles().size(), 0u);
  // 235 pixels left of the centre at 0.018042 units a pixel, from the camera's x of 2.
  EXPECT_NEAR(tap->Particles()[1].position.x, -2.2399f, 1e-3f);
}

TEST_F(TapEffectTest, WithoutItsOwnCameraItUsesTheOneThatDrawsAndSurvivesSceneLoads) {
  // Empties the effect's camera reference, so ViewCamera has to search the world.
  Engine::World::Destroy(camera->Owner());
  env.assets.Write("Scenes/Next.json", R"({"objects": [{"name": "Thing"}]})");
  env.runtime.LoadSceneNow("Next");
  EXPECT_TRUE(tap->Owner().Persistent());
  // Made after the load, since an ordinary object would go with the old scene.
  Engine::World::Create("Scene Camera").AddComponent<Engine::Camera>();
  pointer.Press({540, 960});
  env.runtime.RunFrames(1);
  ASSERT_EQ(tap->Particles().size(), 1u);
  EXPECT_NEAR(tap->Particles()[0].position.z, 30.0f, 1e-4f) << "30 in front of the scene's camera at z 0";
}

TEST(TapEffectCreateTest, ATemplateWithoutATapEffectIsAnErrorNamingIt) {
  Engine::Testing::TestRuntime env;
  env.assets.Write("Prefabs/Plain.json", R"({"name": "Plain"})");
  try {
    TapEffect::Create("Prefabs/Plain");
    ADD_FAILURE() << "no error";
  } catch (const Engine::AssetError& e) {
    // The message is checked, not just the type, because it has to name the template's file.
    EXPECT_NE(std::string(e.what()).find("Prefabs/Plain.json: the template's root has no TapEffect component"),
              std::string::npos)
        << e.what();
  }
  // A frame passes before the search, so a removal that waits for the frame's end is done.
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.Graph().FindByName("Plain"), nullptr) << "the refused copy stays";
}

}  // namespace
}  // namespace Pavobox::Effects
