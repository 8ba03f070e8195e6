#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/templates.h"
#include "engine/physics/physics_testing.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Writes "Self<-Other" for every trigger report it hears.
class TriggerRecorder : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Journal().push_back(Owner().Name() + "<-" + other.Owner().Name()); }
};

// Destroys its own object, or the other one, on the first report.
class Smasher : public Component {
 public:
  bool smashOther = false;
  void OnTriggerEnter(Collider& other) override {
    Journal().push_back(Owner().Name() + " smashes");
    World::Destroy(smashOther ? other.Owner() : Owner());
  }
};

// Takes the other object out of play at once (its colliders leave the world in the callback).
class Deactivator : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    Journal().push_back(Owner().Name() + " deactivates " + other.Owner().Name());
    other.Owner().SetActive(false);
  }
};

using Strings = std::vector<std::string>;

// A gate trigger across the lanes at z = 10 and a dolly that carries kinematic runner
// capsules (colliders without rigid bodies) as children.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    gate = &Testing::AddCollider<BoxCollider>("Gate", {0, 1, 10}, [](BoxCollider& b) {
      b.SetSize({6, 2, 1});
      b.SetTrigger(true);
    });
    gate->Owner().AddComponent<TriggerRecorder>();
    dolly = &World::Create("Dolly");
  }

  SceneObject& Runner(const std::string& name, float x) {
    auto& capsule = Testing::AddCollider<CapsuleCollider>(
        name, {x, 1, 0}, [](CapsuleCollider& c) { c.SetSize(0.4f, 1.8f); }, &dolly->GetNode());
    capsule.Owner().AddComponent<TriggerRecorder>();
    return capsule.Owner();
  }

  // Moves the dolly to z and runs one fixed step.
  void StepAt(float z) {
    dolly->GetNode().SetPosition({0, 0, z});
    clock.RunSteps(1);
  }

  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
  BoxCollider* gate = nullptr;
  SceneObject* dolly = nullptr;
};

TEST_F(TriggerTest, EntryIsReportedOnceToBothSidesAndAgainAfterLeaving) {
  Runner("Runner", 0);
  for (float z = 0; z < 9; z += 0.4f) StepAt(z);
  EXPECT_EQ(Journal(), Strings{});
  StepAt(9.8f);
  // The trigger's side hears first, each side of the other collider.
  EXPECT_EQ(Journal(), (Strings{"Gate<-Runner", "Runner<-Gate"}));
  // Staying inside, still or moving, reports nothing; long enough for Bullet to put the
  // resting pair to sleep.
  for (float z = 9.8f; z < 10.2f; z += 0.05f) StepAt(z);
  clock.RunSteps(150);
  StepAt(10.1f);
  EXPECT_EQ(Journal().size(), 2u);
  // Leaving is not reported; coming back is.
  StepAt(14);
  StepAt(14.4f);
  EXPECT_EQ(Journal().size(), 2u);
  StepAt(10);
  EXPECT_EQ(Journal(), (Strings{"Gate<-Runner", "Runner<-Gate", "Gate<-Runner", "Runner<-Gate"}));
}

TEST_F(TriggerTest, ColliderThatLeftTheWorldStartsANewContact) {
  SceneObject& runner = Runner("Runner", 0);
  StepAt(10);
  runner.GetComponent<Collider>()->SetEnabled(false);
  StepAt(10);
  runner.GetComponent<Collider>()->SetEnabled(true);
  StepAt(10);
  EXPECT_EQ(Journal(), (Strings{"Gate<-Runner", "Runner<-Gate", "Gate<-Runner", "Runner<-Gate"}));
}

TEST_F(TriggerTest, NewTriggerOverAStillColliderAndNewColliderInAStillTrigger) {
  StepAt(-20);
  Runner("Runner", 0);
  clock.RunSteps(150);
  auto& late = Testing::AddCollider<SphereCollider>("Late", {0, 1, -20}, [](SphereCollider& s) { s.SetTrigger(true); });
  late.Owner().AddComponent<TriggerRecorder>();
  clock.RunSteps(1);
  EXPECT_EQ(Journal(), (Strings{"Late<-Runner", "Runner<-Late"}));
  Journal().clear();
  auto& crate = Testing::AddCollider<BoxCollider>("Crate", {2, 1, 10}, [](BoxCollider&) {});
  crate.Owner().AddComponent<TriggerRecorder>();
  clock.RunSteps(1);
  EXPECT_EQ(Journal(), (Strings{"Gate<-Crate", "Crate<-Gate"}));
}

TEST_F(TriggerTest, DynamicBodyFallsThroughATriggerAndIsReported) {
  auto& ball = Testing::AddCollider<SphereCollider>("Ball", {0, 4, 10}, [](SphereCollider&) {});
  ball.Owner().AddComponent<TriggerRecorder>();
  Rigidbody& body = ball.Owner().AddComponent<Rigidbody>();
  clock.RunSteps(50);
  EXPECT_EQ(Journal(), (Strings{"Gate<-Ball", "Ball<-Gate"}));
  // Triggers never push: the fall is free.
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.02f * 50, 1e-3f);
}

struct SmashCase {
  const char* what;
  bool gateSmashesItself;  // otherwise it smashes each runner that enters
  Strings journal;
};

void PrintTo(const SmashCase& c, std::ostream* os) { *os << c.what; }

class TriggerSmashTest : public TriggerTest, public ::testing::WithParamInterface<SmashCase> {};

TEST_P(TriggerSmashTest, DestroyingInACallbackSkipsWhatWasDestroyed) {
  const SmashCase& c = GetParam();
  // The gate's own recorder goes after the smasher.
  World::Destroy(*gate->GetComponent<TriggerRecorder>());
  gate->Owner().AddComponent<Smasher>().smashOther = !c.gateSmashesItself;
  gate->Owner().AddComponent<TriggerRecorder>();
  Runner("Left", -1.75f);
  Runner("Right", 1.75f);
  env.runtime.RunFrames(1);
  // Both runners enter in the same step.
  StepAt(10);
  EXPECT_EQ(Journal(), c.journal);
  // The destroyed objects are gone at the frame's end; the rest steps on quietly.
  env.runtime.RunFrames(1);
  for (int i = 0; i < 5; ++i) StepAt(10 + 0.1f * static_cast<float>(i));
  EXPECT_EQ(Journal(), c.journal);
  EXPECT_EQ(World::FindAll<CapsuleCollider>().size(), c.gateSmashesItself ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerSmashTest,
                         ::testing::Values(
                             // The gate goes on its first report: its later recorder, the runners' reports of it
                             // and the second runner's contact are all skipped.
                             SmashCase{"GateSmashesItself", true, {"Gate smashes"}},
                             // Each runner goes as it enters: the gate's later recorder and the runner's own
                             // report are skipped, and the second contact is still reported.
                             SmashCase{"GateSmashesRunners", false, {"Gate smashes", "Gate smashes"}}),
                         [](const ::testing::TestParamInfo<SmashCase>& info) { return std::string(info.param.what); });

TEST_F(TriggerTest, ColliderDeactivatedInACallbackLeavesAtOnce) {
  gate->Owner().AddComponent<Deactivator>();
  Runner("Runner", 0);
  StepAt(10);
  // The runner left the world during the gate's report: its own report is skipped.
  EXPECT_EQ(Journal(), (Strings{"Gate<-Runner", "Gate deactivates Runner"}));
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, Layers::All));
}

TEST_F(TriggerTest, SceneLoadEmptiesTheWorldAndKeepsPersistentColliders) {
  env.assets.Write("Scenes/Course.json", R"({"objects": [
      {"name": "Wall", "position": [0, 1, 30], "components": [{"type": "BoxCollider", "_size": [10, 2, 1]}]}]})");
  env.assets.Write("Scenes/Empty.json", R"({"objects": []})");
  World::DontDestroyOnLoad(*dolly);
  Runner("Runner", 0);
  env.runtime.LoadSceneNow("Course");
  EXPECT_EQ(Physics::Raycast({0, 1, 20}, {0, 0, 1}, 100)->collider->Owner().Name(), "Wall");
  env.runtime.LoadSceneNow("Empty");
  EXPECT_FALSE(Physics::Raycast({0, 1, 20}, {0, 0, 1}, 100));
  // The gate went with the first load; the persistent runner is still in the new world.
  EXPECT_EQ(Physics::Raycast({0, 1, -10}, {0, 0, 1}, 100)->collider->Owner().Name(), "Runner");
  auto& gate2 = Testing::AddCollider<BoxCollider>("Gate2", {0, 1, 10}, [](BoxCollider& b) { b.SetTrigger(true); });
  gate2.Owner().AddComponent<TriggerRecorder>();
  StepAt(10);
  EXPECT_EQ(Journal(), (Strings{"Gate2<-Runner", "Runner<-Gate2"}));
}

TEST_F(TriggerTest, StepsAreReproducible) {
  // Two runs of the same scene give the same poses bit for bit.
  auto run = [&] {
    std::vector<Vec3> poses;
    for (int i = 0; i < 4; ++i) {
      auto& box = Testing::AddCollider<BoxCollider>(
          "Box", {0.3f * static_cast<float>(i), 2.0f + 1.1f * static_cast<float>(i), 20}, [](BoxCollider&) {});
      box.Owner().AddComponent<Rigidbody>();
      box.Owner().GetNode().SetRotation(Math::Euler(10.0f * static_cast<float>(i), 0, 5));
    }
    Testing::AddCollider<BoxCollider>("Floor", {0, 0, 20}, [](BoxCollider& b) { b.SetSize({10, 0.2f, 10}); });
    clock.RunSteps(120);
    for (Rigidbody* rb : World::FindAll<Rigidbody>()) poses.push_back(rb->GetNode().Position());
    env.runtime.LoadSceneNow("Reset");
    return poses;
  };
  env.assets.Write("Scenes/Reset.json", R"({"objects": []})");
  env.runtime.LoadSceneNow("Reset");
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], Vec3(0, 2, 20));
}

}  // namespace
}  // namespace Engine
