/*
 * Checks ParticleEffect through a prefab written into a test runtime, and AnimationEventTrigger on
 * a bare object. Spawn goes through the same template loading and field reading as real data, so
 * refusals of bad fields can be tested too. System then looks the spawned children up by name to
 * see where they stand and how many particles they hold.
 */
#include "app/game/stage/particle_effect.h"

#include <gtest/gtest.h>

#include "app/game/stage/animation_event_trigger.h"
#include "engine/core/templates.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Entities {
namespace {

class ParticleEffectTest : public testing::Test {
 protected:
  // The count is spliced into the JSON text, so a bad value reaches ReadFields as it would from a
  // real file. Sparks starts at height 4 and Smoke sets no position, which lets the tests tell a
  // moved system from an unmoved one.
  ParticleEffect& Spawn(int emitCount) {
    env.assets.Write("Prefabs/Puff.json", R"({"name": "Puff", "components": [{"type": "ParticleEffect",
        "_particles": [{"ref": "Sparks"}, {"ref": "Smoke"}], "_emitCount": )" +
                                              std::to_string(emitCount) + R"(}],
      "children": [{"name": "Sparks", "position": [0, 4, 0], "components": [{"type": "ParticleSystem"}]},
                   {"name": "Smoke", "components": [{"type": "ParticleSystem"}]}]})");
    return *Engine::Templates::Instantiate("Prefabs/Puff").GetComponent<ParticleEffect>();
  }
  // The lookup is dereferenced unchecked, so name must be Sparks or Smoke and Spawn must have run.
  Engine::ParticleSystem& System(const char* name) {
    return *env.runtime.Graph().FindByName(name)->GetComponent<Engine::ParticleSystem>();
  }
  Engine::Testing::TestRuntime env;
};

TEST_F(ParticleEffectTest, PlayAtAPositionMovesEverySystemHalfAUnitAboveItAndEmits) {
  ParticleEffect& effect = Spawn(3);
  effect.Play(Vec3(2, 1, -5));
  for (const char* name : {"Sparks", "Smoke"}) {
    EXPECT_EQ(System(name).GetNode().Position(), Vec3(2, 1.5f, -5)) << name;
    EXPECT_EQ(System(name).Particles().size(), 3u) << name;
  }
}

TEST_F(ParticleEffectTest, PlayInPlaceEmitsWhereEachSystemStands) {
  ParticleEffect& effect = Spawn(2);
  effect.Play();
  EXPECT_EQ(System("Sparks").GetNode().Position(), Vec3(0, 4, 0));
  EXPECT_EQ(System("Sparks").Particles().size(), 2u);
  EXPECT_EQ(System("Smoke").Particles().size(), 2u);
}

// The throw comes out of Spawn itself, before there is any effect to play.
TEST_F(ParticleEffectTest, ANegativeEmitCountIsRefused) { EXPECT_THROW(Spawn(-1), Engine::AssetError); }

TEST(AnimationEventTrigger, PassesTheEventParameterToTheCallbackOnlyWhileOneIsSet) {
  Engine::Testing::TestRuntime env;
  AnimationEventTrigger& trigger = Engine::World::Create("Hand").AddComponent<AnimationEventTrigger>();
  trigger.OnFinishAnimation("ignored");  // no callback yet: nothing happens
  std::vector<std::string> heard;
  trigger.SetCallback([&](const std::string& parameter) { heard.push_back(parameter); });
  trigger.OnFinishAnimation("Swipe");
  trigger.SetCallback(nullptr);
  trigger.OnFinishAnimation("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"Swipe"}));
}

}  // namespace
}  // namespace App::GameScene::Entities
