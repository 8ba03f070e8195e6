// Colliders attached between steps join Bullet's broadphase together, in a spread order; a
// world made without physics takes none.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/physics_testing.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// One list for the whole process, so entries outlive a test; both fixtures clear it in SetUp
// before anything is attached.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

class EntryRecorder : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Heard().push_back(Owner().Name() + "<-" + other.Owner().Name()); }
};

// With gates 0.5 deep and a runner 0.4 across, the 1.0 gap between neighbouring gates means the
// runner never touches two at once, which keeps the expected order unambiguous.
constexpr float GateSpacing = 1.5f;

struct RowCase {
  const char* name;
  int gates;
  bool reversed;  // attached from the far end back
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class TriggerRowTest : public ::testing::TestWithParam<RowCase> {
 protected:
  void SetUp() override { Heard().clear(); }

  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
};

// A runner carried along a row of gates attached in one frame hears each gate once, in the
// order it passes them, whatever the row's size or the order the gates came in.
TEST_P(TriggerRowTest, RunnerHearsEveryGateOnceInTrackOrder) {
  const RowCase& c = GetParam();
  for (int k = 0; k < c.gates; ++k) {
    // k counts attachments and i is the place on the track, which also gives the name: three
    // reversed gates attach as Gate2, Gate1, Gate0.
    const int i = c.reversed ? c.gates - 1 - k : k;
    auto& gate = Testing::AddCollider<BoxCollider>(
        "Gate" + std::to_string(i), {0, 1, 2.0f + GateSpacing * static_cast<float>(i)}, [](BoxCollider& b) {
          b.SetSize({1, 1, 0.5f});
          b.SetTrigger(true);
        });
    gate.Owner().AddComponent<EntryRecorder>();
  }
  // The runner has no rigid body, so each step takes its pose from its node, and moving the parent
  // dolly carries it along.
  SceneObject& dolly = World::Create("Dolly");
  Testing::AddCollider<CapsuleCollider>(
      "Runner", {0, 1, 0}, [](CapsuleCollider& r) { r.SetSize(0.2f, 1.8f); }, &dolly.GetNode());
  std::vector<std::string> expected;
  // Only the gates carry a recorder, so each contact leaves one entry, from the gate's side.
  for (int i = 0; i < c.gates; ++i) expected.push_back("Gate" + std::to_string(i) + "<-Runner");
  // Contacts are seen only at steps, so the stride must be shorter than a gate's reach: 0.45
  // either side of its centre, at least three steps at 0.25. With one gate at z = 2 the last step
  // is at 4.25, well past it.
  for (float z = 0.0f; z < 3.0f + GateSpacing * static_cast<float>(c.gates); z += 0.25f) {
    dolly.GetNode().SetPosition({0, 0, z});
    clock.RunSteps(1);
  }
  EXPECT_EQ(Heard(), expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerRowTest,
                         ::testing::Values(RowCase{"OneGate", 1, false}, RowCase{"TwoGates", 2, false},
                                           RowCase{"ThreeGates", 3, true}, RowCase{"PowerOfTwoPlusOne", 257, false},
                                           RowCase{"LongRowInTrackOrder", 300, false},
                                           RowCase{"LongRowFromTheFarEnd", 300, true}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

class BatchedAttachTest : public ::testing::Test {
 protected:
  void SetUp() override { Heard().clear(); }

  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
};

TEST_F(BatchedAttachTest, RaysSeeCollidersAttachedThisFrame) {
  Testing::AddCollider<BoxCollider>("Wall", {0, 0, 10}, [](BoxCollider&) {});
  // No step has run since the wall was attached, so the ray cast itself must bring the waiting
  // batch in.
  const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
  // Stops the test here on a miss, before the empty optional is dereferenced.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), "Wall");
}

TEST_F(BatchedAttachTest, ColliderGoneBeforeTheStepNeverEnters) {
  auto& runner = Testing::AddCollider<CapsuleCollider>("Runner", {0, 1, 0}, [](CapsuleCollider&) {});
  runner.Owner().AddComponent<EntryRecorder>();
  // Puts the runner in the world first, so the next batch holds just the three triggers.
  clock.RunSteps(1);
  // One disabled and one destroyed in the frame they were added, one left on between them.
  auto& off = Testing::AddCollider<BoxCollider>("Off", {0, 1, 0}, [](BoxCollider& b) { b.SetTrigger(true); });
  auto& on = Testing::AddCollider<BoxCollider>("On", {0, 1, 0}, [](BoxCollider& b) { b.SetTrigger(true); });
  auto& gone = Testing::AddCollider<BoxCollider>("Gone", {0, 1, 0}, [](BoxCollider& b) { b.SetTrigger(true); });
  off.SetEnabled(false);
  World::Destroy(gone.Owner());
  // The first step reports the contact; the second shows that it isn't repeated.
  clock.RunSteps(2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Runner<-On"}));
  EXPECT_EQ(on.Owner().Name(), "On");
}

TEST(PhysicsOffTest, CollidersAndBodiesJoinNoWorld) {
  Testing::TempDir assets;
  // Declared after the temporary directory, so the runtime is destroyed before it.
  Runtime runtime(RuntimeOptions{.assetsDir = assets.Path(), .dataDir = std::nullopt, .physics = false});
  auto& box = Testing::AddCollider<BoxCollider>("Box", {0, 2, 10}, [](BoxCollider&) {});
  box.Owner().AddComponent<Rigidbody>();
  runtime.RunFrames(10);
  EXPECT_EQ(PhysicsWorld::InUse(), nullptr);
  EXPECT_EQ(box.Body(), nullptr);
  EXPECT_EQ(box.GetNode().Position(), Vec3(0, 2, 10));  // nothing falls
  EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 100));
  EXPECT_DEATH(PhysicsWorld::Current(), "misuse of Service::Get: no running engine runtime provides this service");
}

}  // namespace
}  // namespace Engine
