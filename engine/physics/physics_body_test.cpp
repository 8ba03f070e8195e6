#include "engine/physics/physics_body.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/physics_testing.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// Which Bullet object a collider gets: only a rigid body's collider needs a btRigidBody.
enum class Driver { None, Kinematic, Dynamic };

struct KindCase {
  std::string name;
  bool trigger;
  Driver driver;
  bool rigid;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class PhysicsBodyKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PhysicsBodyKindTest, OnlyCollidersWithARigidBodyAreRigidBodies) {
  const KindCase& c = GetParam();
  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
  auto& box = Testing::AddCollider<BoxCollider>("Box", {0, 0, 0}, [&](BoxCollider& b) { b.SetTrigger(c.trigger); });
  if (c.driver != Driver::None) {
    Rigidbody& body = box.Owner().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetKinematic(c.driver == Driver::Kinematic);
  }
  clock.RunSteps(1);
  ASSERT_NE(box.Body(), nullptr);
  ASSERT_NE(box.Body()->Object(), nullptr);
  EXPECT_EQ(box.Body()->RigidObject() != nullptr, c.rigid);
  EXPECT_EQ(box.Body()->IsDynamic(), c.driver == Driver::Dynamic);
  EXPECT_NE(box.Body()->Object()->getBroadphaseHandle(), nullptr) << "in Bullet's world after a step";
  EXPECT_EQ(box.Body()->Object()->hasContactResponse(), !c.trigger);
}

INSTANTIATE_TEST_SUITE_P(Colliders, PhysicsBodyKindTest,
                         ::testing::Values(KindCase{"Solid", false, Driver::None, false},
                                           KindCase{"Trigger", true, Driver::None, false},
                                           KindCase{"KinematicSolid", false, Driver::Kinematic, true},
                                           KindCase{"KinematicTrigger", true, Driver::Kinematic, true},
                                           KindCase{"DynamicSolid", false, Driver::Dynamic, true},
                                           KindCase{"DynamicTrigger", true, Driver::Dynamic, true}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// A collider without a rigid body is a plain collision object; one held still by a kinematic
// rigid body is a btRigidBody. Bullet must answer a dynamic body's contacts with either the
// same, to the bit, so that courses play as they did when every collider was a rigid body.
struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

struct ContactCase {
  std::string name;
  // Puts the moving body into the scene (the still ground and wall are there already).
  std::function<Rigidbody&()> make;
  // What the run must show, so that the comparison is of a real contact.
  std::function<void(const Rigidbody&)> check;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

Rigidbody& Dynamic(Collider& collider, const Vec3& velocity) {
  Rigidbody& body = collider.Owner().AddComponent<Rigidbody>();
  body.SetMass(2.0f);
  body.SetVelocity(velocity);
  return body;
}

constexpr float GroundTop = 0.5f;

class PhysicsBodyContactTest : public ::testing::TestWithParam<ContactCase> {
 protected:
  // Runs the case over still scenery, kinematic or plain, and returns the body's poses.
  static std::vector<Pose> Run(const ContactCase& c, bool kinematicScenery) {
    Testing::TestRuntime env;
    Testing::PhysicsClock clock{env.runtime};
    auto& ground = Testing::AddCollider<BoxCollider>("Ground", {0, 0, 0}, [](BoxCollider& b) {
      b.SetSize({40, 1, 40});
    });
    auto& wall = Testing::AddCollider<BoxCollider>("Wall", {6, 2, 0}, [](BoxCollider& b) { b.SetSize({1, 4, 10}); });
    wall.GetNode().SetLocalRotation(Math::AngleAxis(17.0f, Vec3(0, 1, 0)));
    if (kinematicScenery) {
      for (Collider* still : {static_cast<Collider*>(&ground), static_cast<Collider*>(&wall)})
        still->Owner().AddComponent<Rigidbody>().SetKinematic(true);
    }
    Rigidbody& moving = c.make();
    std::vector<Pose> poses;
    for (int step = 0; step < 150; ++step) {
      clock.RunSteps(1);
      poses.push_back({moving.GetNode().Position(), moving.GetNode().Rotation()});
    }
    EXPECT_EQ(ground.Body()->RigidObject() != nullptr, kinematicScenery);
    c.check(moving);
    return poses;
  }
};

TEST_P(PhysicsBodyContactTest, PlainSceneryAnswersContactsLikeAStillKinematicBody) {
  const std::vector<Pose> plain = Run(GetParam(), false);
  const std::vector<Pose> kinematic = Run(GetParam(), true);
  ASSERT_EQ(plain.size(), kinematic.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(plain[i], kinematic[i]) << "step " << i;
  }
}

void RestsOnGround(const Rigidbody& body, float halfHeight) {
  EXPECT_NEAR(body.GetNode().Position().y, GroundTop + halfHeight, 0.05f) << "came to rest on the ground";
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, PhysicsBodyContactTest,
    ::testing::Values(
        ContactCase{"TumblingBoxLands",
                    [] {
                      auto& box = Testing::AddCollider<BoxCollider>("Box", {0, 3, 0}, [](BoxCollider&) {});
                      box.GetNode().SetLocalRotation(Math::AngleAxis(40.0f, Math::Normalize(Vec3(1, 0, 1))));
                      return std::ref(Dynamic(box, {0, 0, 0}));
                    },
                    [](const Rigidbody& body) { RestsOnGround(body, 0.5f); }},
        ContactCase{"BallRollsWithFriction",
                    [] {
                      auto& ball = Testing::AddCollider<SphereCollider>("Ball", {-4, 1, -3}, [](SphereCollider&) {});
                      return std::ref(Dynamic(ball, {2, 0, 1}));
                    },
                    [](const Rigidbody& body) {
                      RestsOnGround(body, 0.5f);
                      EXPECT_GT(glm::length(body.AngularVelocity()), 0.5f) << "friction set it rolling";
                    }},
        ContactCase{
            "CapsuleSlidesIntoTheWall",
            [] {
              auto& capsule = Testing::AddCollider<CapsuleCollider>("Capsule", {2, 1.1f, 0}, [](CapsuleCollider&) {});
              return std::ref(Dynamic(capsule, {8, 0, 0}));
            },
            [](const Rigidbody& body) { EXPECT_LT(body.GetNode().Position().x, 6.0f) << "the wall stopped it"; }}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

// A trigger moved by its node reports each collider it sweeps over once, at the same step,
// whether it is a plain object or held by a kinematic rigid body.
class Entries : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  int* step = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back(std::to_string(*step) + " " + other.Owner().Name()); }
};

std::vector<std::string> SweepEntries(bool kinematicTrigger) {
  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
  std::vector<std::string> log;
  int step = 0;
  for (int i = 0; i < 3; ++i) {
    Testing::AddCollider<BoxCollider>("Post " + std::to_string(i), {3.0f * static_cast<float>(i + 1), 0, 0},
                                      [](BoxCollider&) {});
  }
  auto& trigger = Testing::AddCollider<BoxCollider>("Gate", {0, 0, 0}, [](BoxCollider& b) { b.SetTrigger(true); });
  if (kinematicTrigger) trigger.Owner().AddComponent<Rigidbody>().SetKinematic(true);
  auto& entries = trigger.Owner().AddComponent<Entries>();
  entries.log = &log;
  entries.step = &step;
  for (step = 0; step < 60; ++step) {
    trigger.GetNode().SetLocalPosition({0.25f * static_cast<float>(step), 0, 0});
    clock.RunSteps(1);
  }
  EXPECT_EQ(trigger.Body()->RigidObject() != nullptr, kinematicTrigger);
  return log;
}

TEST(PhysicsBodyTriggerTest, APlainTriggerReportsTheSameEntriesAsAKinematicOne) {
  const std::vector<std::string> plain = SweepEntries(false);
  ASSERT_EQ(plain.size(), 3u) << "one entry per post swept";
  EXPECT_EQ(plain, SweepEntries(true));
}

// Colliders of equal shape share one Bullet shape; one that changes size takes another and
// leaves the shared one as it was for the rest.
enum class Change { NodeScaled, SizeSet };

struct SharedShapeCase {
  std::string name;
  // A collider of the kind whose size is the kind's base size times factor.
  std::function<Collider&(SceneObject&)> add;
  std::function<void(Collider&, float factor)> size;
  Change change;
};

void PrintTo(const SharedShapeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsBodySharedShapeTest : public ::testing::TestWithParam<SharedShapeCase> {};

// How far a ray from z = 20 back along z travels to the first collider.
float DistanceFromBehind() {
  const auto hit = Physics::Raycast({0, 0, 20}, {0, 0, -1}, 100);
  return hit ? hit->distance : -1.0f;
}

TEST_P(PhysicsBodySharedShapeTest, AChangedColliderLeavesTheSharedShapeAlone) {
  const SharedShapeCase& c = GetParam();
  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
  SceneObject& objectA = World::Create("A");
  SceneObject& objectB = World::Create("B");
  objectB.GetNode().SetLocalPosition({0, 0, 10});
  Collider& a = c.add(objectA);
  Collider& b = c.add(objectB);
  c.size(a, 1.0f);
  c.size(b, 1.0f);
  clock.RunSteps(1);
  ASSERT_NE(a.Body()->Shape(), nullptr);
  const btCollisionShape* const shared = b.Body()->Shape();
  EXPECT_EQ(a.Body()->Shape(), shared) << "equal colliders share one shape";
  const btVector3 extent = Testing::Extent(*shared);
  const float distanceToB = DistanceFromBehind();
  ASSERT_GT(distanceToB, 0.0f);

  if (c.change == Change::NodeScaled)
    a.GetNode().SetLocalScale(Vec3(2.0f));
  else
    c.size(a, 2.0f);
  clock.RunSteps(1);
  EXPECT_EQ(b.Body()->Shape(), shared);
  EXPECT_EQ(Testing::Extent(*shared), extent) << "the other collider's shape is unchanged";
  EXPECT_FLOAT_EQ(DistanceFromBehind(), distanceToB);
  ASSERT_NE(a.Body()->Shape(), shared);
  const btVector3 grown = Testing::Extent(*a.Body()->Shape());
  EXPECT_GT(grown.x(), extent.x());
  EXPECT_GT(grown.y(), extent.y());

  if (c.change == Change::NodeScaled)
    a.GetNode().SetLocalScale(Vec3(1.0f));
  else
    c.size(a, 1.0f);
  clock.RunSteps(1);
  EXPECT_EQ(a.Body()->Shape(), shared) << "back to the first size, it shares again";

  // The shape outlives the collider that made it.
  objectA.GetNode().SetLocalPosition({0, 0, 15});
  World::Destroy(objectB);
  clock.RunSteps(1);
  EXPECT_EQ(Testing::Extent(*a.Body()->Shape()), extent);
  EXPECT_NEAR(DistanceFromBehind(), distanceToB - 5.0f, 1e-4f);
}

Collider& AddBox(SceneObject& object) { return object.AddComponent<BoxCollider>(); }
void SizeBox(Collider& c, float factor) { static_cast<BoxCollider&>(c).SetSize(Vec3(1, 2, 0.5f) * factor); }
Collider& AddSphere(SceneObject& object) { return object.AddComponent<SphereCollider>(); }
void SizeSphere(Collider& c, float factor) { static_cast<SphereCollider&>(c).SetRadius(0.5f * factor); }
Collider& AddCapsule(SceneObject& object) { return object.AddComponent<CapsuleCollider>(); }
void SizeCapsule(Collider& c, float factor) { static_cast<CapsuleCollider&>(c).SetSize(0.5f * factor, 3 * factor); }

INSTANTIATE_TEST_SUITE_P(Colliders, PhysicsBodySharedShapeTest,
                         ::testing::Values(SharedShapeCase{"BoxScaled", AddBox, SizeBox, Change::NodeScaled},
                                           SharedShapeCase{"BoxResized", AddBox, SizeBox, Change::SizeSet},
                                           SharedShapeCase{"SphereScaled", AddSphere, SizeSphere, Change::NodeScaled},
                                           SharedShapeCase{"SphereResized", AddSphere, SizeSphere, Change::SizeSet},
                                           SharedShapeCase{"CapsuleScaled", AddCapsule, SizeCapsule,
                                                           Change::NodeScaled},
                                           SharedShapeCase{"CapsuleResized", AddCapsule, SizeCapsule, Change::SizeSet}),
                         [](const ::testing::TestParamInfo<SharedShapeCase>& info) { return info.param.name; });

// A falling body's shape, shared with a resting one: its inertia is read from the shape, which
// the rescale of the faller must not change for the other.
TEST(PhysicsBodySharedShapeDynamicTest, RescalingADynamicBodyKeepsTheStillOneAsItWas) {
  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
  auto& still = Testing::AddCollider<BoxCollider>("Still", {0, 0, 10}, [](BoxCollider&) {});
  auto& faller = Testing::AddCollider<BoxCollider>("Faller", {5, 0, 0}, [](BoxCollider&) {});
  Rigidbody& body = faller.Owner().AddComponent<Rigidbody>();
  body.SetMass(2.0f);
  clock.RunSteps(1);
  ASSERT_TRUE(faller.Body()->IsDynamic());
  ASSERT_EQ(faller.Body()->Shape(), still.Body()->Shape());
  const btVector3 inertia = faller.Body()->RigidObject()->getLocalInertia();
  faller.GetNode().SetLocalScale(Vec3(3.0f));
  clock.RunSteps(1);
  EXPECT_NE(faller.Body()->Shape(), still.Body()->Shape());
  const btVector3 stillExtent = Testing::Extent(*still.Body()->Shape());
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(stillExtent[axis], 1.0f, 1e-6f);
  // A box three times the size has nine times the inertia.
  EXPECT_NEAR(faller.Body()->RigidObject()->getLocalInertia().x(), 9.0f * inertia.x(), 1e-3f * inertia.x());
  EXPECT_NEAR(DistanceFromBehind(), 9.5f, 1e-5f);
}

}  // namespace
}  // namespace Engine
