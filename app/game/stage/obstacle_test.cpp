#include "app/game/stage/obstacle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/game/stage/garbage.h"
#include "app/game/stage/iplayer_unit.h"
#include "app/game/track/track_testing.h"
#include "app/game/values/global_var.h"
#include "app/game/values/sound_ids.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "math/quat.h"

namespace App::GameScene::Entities {
namespace {

// Stands in for the runner: a colour and a count of throws.
class TestRunner final : public Engine::Component, public IPlayerUnit {
 public:
  UnitColor color = UnitColor::Red;
  int thrown = 0;
  UnitColor Color() const override { return color; }
  // Deactivates the object instead of destroying it, so a test can still read the count
  // afterwards.
  void ThrownAway() override {
    ++thrown;
    Owner().SetActive(false);
  }
};

// The score is a global that outlives a test, so the constructor sets it and the destructor puts
// it back to 0. Starting from 500 shows that a smash adds its points: 600 is expected, where an
// overwritten score would read 100. The runtime is a member and therefore exists before the
// constructor's body writes templates into it.
class ObstacleTest : public testing::Test {
 protected:
  ObstacleTest() {
    Testing::WriteCourseTemplates(env.assets);
    GlobalVar::Score = 500;
  }
  ~ObstacleTest() override { GlobalVar::Score = 0; }

  // A kinematic capsule, parked away from everything.
  Engine::SceneObject& Runner(const std::string& tag, bool withUnit, UnitColor color) {
    // Without the unit the object can carry the runner's tag and still offer no IPlayerUnit, a
    // case the contact rule has to survive.
    Engine::SceneObject& runner = Engine::World::Create("Runner");
    runner.SetTag(tag);
    runner.GetNode().SetPosition(Vec3(0, 0, -20));
    auto& capsule = runner.AddComponent<Engine::CapsuleCollider>();
    capsule.SetSize(0.4f, 1.6f);
    capsule.SetCenter(Vec3(0, 0.8f, 0));
    if (withUnit) runner.AddComponent<TestRunner>().color = color;
    return runner;
  }
  // Moves the runner into the obstacle and lets physics report the contact.
  void RunInto(Engine::SceneObject& runner, const Vec3& where) {
    // The first frames run with the two still apart, so the contact begins only with the move.
    // Several frames follow because a physics step need not fall into each one.
    env.runtime.RunFrames(2);
    runner.GetNode().SetPosition(where);
    env.runtime.RunFrames(3);
  }

  Engine::Testing::TestRuntime env;
};

// One row of the contact table. When smashed and thrown are both false, the contact must be
// ignored: same score, block still standing, no throw.
struct ContactCase {
  const char* name;
  UnitColor runner;
  UnitColor obstacle;
  const char* tag;
  bool withUnit;
  bool smashed;
  bool thrown;
};

class ContactRule : public ObstacleTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(ContactRule, SmashesOnlyForTheSameColourAndThrowsOtherRunnersAway) {
  const ContactCase& c = GetParam();
  const Vec3 where(2, 1, 7);
  // The Ref turns false once its block is destroyed, so it can be asked after the contact, when a
  // plain reference would dangle.
  Engine::Ref<Obstacle> obstacle(&Obstacle::Create(c.obstacle, where, Math::Euler(0, 30, 0)));
  Engine::SceneObject& runner = Runner(c.tag, c.withUnit, c.runner);
  RunInto(runner, where);

  EXPECT_EQ(GlobalVar::Score, c.smashed ? 600 : 500);
  EXPECT_EQ(static_cast<bool>(obstacle), !c.smashed);
  const auto bursts = env.runtime.Graph().FindAll<Garbage>();
  // An assertion that stops the test, because the checks below index the first burst.
  ASSERT_EQ(bursts.size(), c.smashed ? 1u : 0u);
  if (c.smashed) {
    EXPECT_NEAR(Math::Distance(bursts[0]->GetNode().Position(), where), 0.0f, 1e-5f);
    EXPECT_EQ(bursts[0]->SharedMaterial()->Color(), ToColor(c.obstacle));
  }
  // The row without a runner component has no throw count to check.
  if (auto* unit = runner.GetComponent<TestRunner>()) {
    EXPECT_EQ(unit->thrown, c.thrown ? 1 : 0);
  }
}

// The last two rows use matching colours on purpose: only the missing tag or the missing component
// can then explain why nothing is smashed.
INSTANTIATE_TEST_SUITE_P(
    Obstacle, ContactRule,
    testing::Values(ContactCase{"RedIntoRed", UnitColor::Red, UnitColor::Red, "PlayerUnit", true, true, false},
                    ContactCase{"RedIntoYellow", UnitColor::Red, UnitColor::Yellow, "PlayerUnit", true, false, true},
                    ContactCase{"GreenIntoGreen", UnitColor::Green, UnitColor::Green, "PlayerUnit", true, true, false},
                    // colours are compared whole, not by shared bits
                    ContactCase{"RedYellowIntoRed", UnitColor::Red | UnitColor::Yellow, UnitColor::Red, "PlayerUnit",
                                true, false, true},
                    ContactCase{"Untagged", UnitColor::Red, UnitColor::Red, "Untagged", true, false, false},
                    ContactCase{"TaggedWithoutRunner", UnitColor::Red, UnitColor::Red, "PlayerUnit", false, false,
                                false}),
    Engine::Testing::CaseName{});

// Both colliders belong to one runner and can touch the block together. A second smash would show
// as a score of 700 and a second burst.
TEST_F(ObstacleTest, ARunnerWithTwoCollidersSmashesOnce) {
  Obstacle::Create(UnitColor::Red, Vec3(0.0f), Math::Identity());
  Engine::SceneObject& runner = Runner("PlayerUnit", true, UnitColor::Red);
  auto& extra = runner.AddComponent<Engine::SphereCollider>();
  extra.SetCenter(Vec3(0, 1.2f, 0));
  RunInto(runner, Vec3(0.0f));
  EXPECT_EQ(GlobalVar::Score, 600);
  EXPECT_EQ(env.runtime.Graph().FindAll<Garbage>().size(), 1u);
}

TEST_F(ObstacleTest, ABurstAndAThrownRunnerSoundAsEffects) {
  // The sound files are copied from the game's own assets into the test's, since the sound manager
  // needs something real to play.
  for (const char* id : {SoundIds::Thrown, SoundIds::Hit2}) {
    const std::string file = std::string("Sounds/") + id + ".wav";
    std::ifstream in(std::string(SQUADRUN_ASSETS) + "/" + file, std::ios::binary);
    env.assets.Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  auto& sounds = Pavobase::Sounds::SoundManager::Instance();
  Obstacle::Create(UnitColor::Red, Vec3(0.0f), Math::Identity());
  // Placed 10 units aside so that the first runner, which stays at the origin, touches only the
  // red block.
  Obstacle::Create(UnitColor::Yellow, Vec3(10, 0, 0), Math::Identity());
  Engine::SceneObject& smasher = Runner("PlayerUnit", true, UnitColor::Red);
  RunInto(smasher, Vec3(0.0f));
  EXPECT_TRUE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, SoundIds::Hit2)) << "the burst";
  // Checked before the second runner moves, which proves that a smash alone does not play the
  // throwing sound.
  EXPECT_FALSE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, SoundIds::Thrown));
  Engine::SceneObject& loser = Runner("PlayerUnit", true, UnitColor::Red);
  RunInto(loser, Vec3(10, 0, 0));
  EXPECT_TRUE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, SoundIds::Thrown)) << "the thrown runner";
}

TEST_F(ObstacleTest, ABrokenBurstTemplateCostsTheEffectNotTheSmash) {
  env.assets.Write("Prefabs/Effects/NoGarbage.json", R"({"name": "NoGarbage"})");
  // Replaces the fixture's red template by one whose burst exists but has no Garbage component.
  // The box is a trigger because the contact rule runs from OnTriggerEnter.
  env.assets.Write("Prefabs/Obstacles/Red.json", R"({"name": "RedObstacle", "components": [
      {"type": "Obstacle", "_color": "Red", "_garbageTemplate": "Prefabs/Effects/NoGarbage"},
      {"type": "BoxCollider", "_isTrigger": true, "_size": [1.4, 1.6, 0.6]}]})");
  Engine::Ref<Obstacle> obstacle(&Obstacle::Create(UnitColor::Red, Vec3(0.0f), Math::Identity()));
  // Has to be in place before the contact, or the error would be logged unseen.
  Engine::LogCapture log;
  RunInto(Runner("PlayerUnit", true, UnitColor::Red), Vec3(0.0f));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no Garbage component"), 1);
  EXPECT_EQ(GlobalVar::Score, 600);
  EXPECT_FALSE(obstacle);
  // The useless burst was spawned before its fault was noticed, so it must also have been removed
  // again.
  EXPECT_EQ(env.runtime.Graph().FindByName("NoGarbage"), nullptr);
}

// Yellow carries the value 3, which is no single colour, and Green lacks its burst template.
// Either mistake must surface when the block is created, not at the first smash.
TEST_F(ObstacleTest, TemplatesMustCarrySingleColoursAndABurst) {
  env.assets.Write(
      "Prefabs/Obstacles/Yellow.json",
      R"({"components": [{"type": "Obstacle", "_color": 3, "_garbageTemplate": "Prefabs/Effects/Garbage"}]})");
  env.assets.Write("Prefabs/Obstacles/Green.json", R"({"components": [{"type": "Obstacle", "_color": "Green"}]})");
  EXPECT_THROW(Obstacle::Create(UnitColor::Yellow, Vec3(0.0f), Math::Identity()), Engine::AssetError);
  EXPECT_THROW(Obstacle::Create(UnitColor::Green, Vec3(0.0f), Math::Identity()), Engine::AssetError);
  // There is no template for a combination.
  EXPECT_THROW(Obstacle::Create(UnitColor::Red | UnitColor::Green, Vec3(0.0f), Math::Identity()), Engine::AssetError);
}

class GarbageTest : public ObstacleTest {
 protected:
  // Initialises the burst before a frame can run, as Smash does. Left alone, its remaining time
  // would be 0 and the first Update would destroy it.
  Garbage& Burst(UnitColor color, const Vec3& at) {
    Garbage& garbage = *Engine::Templates::Instantiate("Prefabs/Effects/Garbage").GetComponent<Garbage>();
    garbage.Initialize(color, at);
    return garbage;
  }
  // Dereferences the search result, so the name must be that of a fragment in a live burst.
  Engine::SceneObject& Fragment(const char* name) { return *env.runtime.Graph().FindByName(name); }
};

TEST_F(GarbageTest, TintsEveryFragmentWithOneSharedCopyOfTheBaseMaterial) {
  Garbage& garbage = Burst(UnitColor::Green, Vec3(1, 2, 3));
  const auto& material = garbage.SharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Color(), ToColor(UnitColor::Green));
  // Compares pointers, not colours: two equal copies would fail here.
  EXPECT_EQ(Fragment("Pushed").GetComponent<Engine::MeshRenderer>()->SharedMaterial(), material);
  EXPECT_EQ(Fragment("Loose").GetComponent<Engine::MeshRenderer>()->SharedMaterial(), material);
  EXPECT_NE(material, Engine::RenderAssets::LoadMaterial("Materials/Plain"));
  // The base must still be white after the tint; otherwise one burst would colour the next.
  EXPECT_EQ(Engine::RenderAssets::LoadMaterial("Materials/Plain")->Color(), Rgba(1.0f));
  EXPECT_EQ(garbage.GetNode().Position(), Vec3(1, 2, 3));
}

TEST_F(GarbageTest, PushesFragmentsWithBodiesOnceWithinTheForceBounds) {
  Burst(UnitColor::Red, Vec3(0.0f));
  env.runtime.RunFrames(1);  // the burst's first frame: forces wait for the next step
  // Read after a single frame, when Start has added the force but no physics step has used it up
  // yet.
  auto* body = Fragment("Pushed").GetComponent<Engine::Rigidbody>();
  const Vec3 force = body->PendingForce();
  const Vec3 torque = body->PendingTorque();
  EXPECT_NE(force, Vec3(0.0f));
  for (int k = 0; k < 3; ++k) {
    EXPECT_LE(std::abs(force[k]), Garbage::MaxForce);
    EXPECT_LE(std::abs(torque[k]), Garbage::MaxTorque);
  }
  const Vec3 before = Fragment("Loose").GetNode().LocalPosition();
  env.runtime.RunFrames(2);
  // Force mode: one 0.02 s step of the force, on a body of mass 1.5, without gravity.
  const Vec3 velocity = body->Velocity();
  // Velocity gained is force times step over mass: a force of 300 on an axis gives 300 * 0.02 /
  // 1.5 = 4. A push repeated in a later frame would exceed it.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(velocity[k], force[k] * 0.02f / 1.5f, 0.05f);
  EXPECT_EQ(body->PendingForce(), Vec3(0.0f));
  // This fragment has no body, so Start must pass it over and leave it in place.
  EXPECT_EQ(Fragment("Loose").GetNode().LocalPosition(), before);
}

TEST_F(GarbageTest, ShrinksLinearlyAndGoesWithItsMaterialWhenTimeRunsOut) {
  Garbage& garbage = Burst(UnitColor::Yellow, Vec3(0.0f));
  Engine::Ref<Engine::SceneObject> burst(&garbage.Owner());
  Engine::Ref<Engine::SceneObject> loose(&Fragment("Loose"));
  // A weak pointer does not keep the material alive, so its expiry shows that neither the burst
  // nor a fragment still holds it.
  std::weak_ptr<Engine::Material> material = garbage.SharedMaterial();
  env.runtime.RunFrames(30);
  // 30 of about 60 frames leave half the time, hence half the scale.
  EXPECT_NEAR(burst->GetNode().LocalScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(burst->GetNode().LocalScale(), Vec3(burst->GetNode().LocalScale().x));
  float lastScale = 1.0f;
  int frames = 30;
  // The limit of 70 frames ends the loop even if the burst never goes away.
  while (burst && frames < 70) {
    lastScale = burst->GetNode().LocalScale().x;
    env.runtime.RunFrames(1);
    ++frames;
  }
  EXPECT_FALSE(burst);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(material.expired());
  // Gone in the frame its time reached 0, never drawn at scale 0.
  EXPECT_GT(lastScale, 0.0f);
  // One frame takes 1/60 of the scale, so the last value seen is at most that, plus rounding.
  EXPECT_LE(lastScale, 1.0f / 60.0f + 1e-4f);
  EXPECT_GE(frames, 60);
  // Sixty subtractions of a rounded 1/60 may leave a tiny rest, which costs one more frame.
  EXPECT_LE(frames, 61);
}

}  // namespace
}  // namespace App::GameScene::Entities
