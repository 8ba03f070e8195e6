/*
 * Checks rigid body motion against values worked out by hand: each test places bodies, runs a set
 * number of fixed steps and compares velocities and poses. The cases cover free fall, forces and
 * torques that last one step, kinematic and debris bodies, rest on scenery, changes made while
 * moving, and the reports for bad settings. Bodies made with the fixture's helper are spheres of
 * radius 0.5, which is where resting heights and moments of inertia come from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/physics_testing.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_factory.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// The expected values rest on this gravity and on the step length below, so both must match what
// the runtime uses.
constexpr float G = 9.81f;
constexpr float Dt = 0.02f;

class EntryCounter : public Component {
 public:
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
};

class RigidbodyTest : public ::testing::Test {
 protected:
  // A sphere of radius 0.5 with a rigid body, far from everything else.
  Rigidbody& Ball(const Vec3& position, float mass, bool gravity) {
    // The collider is added first, so the rigid body has one to drive on its own object.
    auto& sphere = Testing::AddCollider<SphereCollider>("Ball", position, [](SphereCollider&) {});
    Rigidbody& body = sphere.Owner().AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    return body;
  }

  Testing::TestRuntime env;
  Testing::PhysicsClock clock{env.runtime};
};

TEST_F(RigidbodyTest, FallsUnderGravityAsSemiImplicitEuler) {
  for (int steps : {1, 10, 50}) {
    SCOPED_TRACE(steps);
    // The start depends on the step count (x = 3, 30 and 150), which also gives the check for
    // sideways drift a different value each time.
    Rigidbody& ball = Ball({3.0f * static_cast<float>(steps), 100, -2}, 2.0f, true);
    clock.RunSteps(steps);
    // Velocity first, then position: after n steps y0 - g dt^2 n(n+1)/2.
    const float n = static_cast<float>(steps);
    // The tolerance grows with n because rounding adds up over the steps.
    EXPECT_NEAR(ball.Velocity().y, -G * Dt * n, 1e-4f * n);
    const Vec3 p = ball.GetNode().Position();
    // For n = 50 the drop is 9.81 x 0.0004 x 1275, about 5.003. Moving before updating the
    // velocity would give n(n-1)/2 instead, about 0.196 less, far outside the tolerance.
    EXPECT_NEAR(p.y, 100.0f - G * Dt * Dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 3.0f * static_cast<float>(steps));
    EXPECT_FLOAT_EQ(p.z, -2.0f);
    World::Destroy(ball.Owner());
  }
}

TEST_F(RigidbodyTest, GravityCanBeTurnedOffPerBodyOrChangedForTheWorld) {
  Rigidbody& floating = Ball({0, 10, 0}, 1.0f, false);
  Rigidbody& falling = Ball({5, 10, 0}, 1.0f, true);
  clock.RunSteps(10);
  EXPECT_EQ(floating.Velocity(), Vec3(0.0f));
  EXPECT_EQ(floating.GetNode().Position(), Vec3(0, 10, 0));
  // The new gravity replaces the old one and must reach a body already falling: its y speed stops
  // growing, and z gains 5 x 0.02 x 10 = 1 over the next ten steps.
  PhysicsWorld::Current().SetGravity({0, 0, 5});
  const float vy = falling.Velocity().y;
  clock.RunSteps(10);
  EXPECT_FLOAT_EQ(falling.Velocity().y, vy);
  EXPECT_NEAR(falling.Velocity().z, 5.0f * Dt * 10, 1e-4f);
  EXPECT_EQ(floating.Velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, ForceActsForExactlyOneStepThenIsCleared) {
  struct Case {
    float mass;
    Vec3 force;
    Vec3 secondForce;  // added in the same frame
  };
  // In the last case the forces sum to {2, 2, 0}; over mass 0.5 for one step of 0.02 that gives a
  // velocity of {0.08, 0.08, 0}.
  const Case cases[] = {
      {1.0f, {10, 0, 0}, {0, 0, 0}},
      {4.0f, {0, 200, -40}, {0, 0, 0}},
      {0.5f, {3, 0, 0}, {-1, 2, 0}},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    // Each case starts 10 further along x, clear of the ball before it.
    Rigidbody& ball = Ball({x += 10.0f, 0, 0}, c.mass, false);
    ball.AddForce(c.force);
    ball.AddForce(c.secondForce);
    EXPECT_EQ(ball.PendingForce(), c.force + c.secondForce);
    clock.RunSteps(1);
    const Vec3 expected = (c.force + c.secondForce) / c.mass * Dt;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(ball.Velocity()[axis], expected[axis], 1e-5f);
    EXPECT_EQ(ball.PendingForce(), Vec3(0.0f));
    // Without gravity the velocity must now hold; a force that was not cleared would have made it
    // four times as large by the end.
    clock.RunSteps(3);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(ball.Velocity()[axis], expected[axis], 1e-5f);
    World::Destroy(ball.Owner());
  }
}

TEST_F(RigidbodyTest, TorqueActsForExactlyOneStep) {
  // A solid sphere: I = 2/5 m r^2 = 0.4 x 2 x 0.25 = 0.2.
  Rigidbody& ball = Ball({0, 0, 0}, 2.0f, false);
  ball.AddTorque({0, 1, 0});
  clock.RunSteps(1);
  // 1 / 0.2 x 0.02 = 0.1 radians per second, the same figure expected again after two more steps
  // without torque.
  EXPECT_NEAR(ball.AngularVelocity().y, 1.0f / 0.2f * Dt, 1e-5f);
  EXPECT_EQ(ball.PendingTorque(), Vec3(0.0f));
  clock.RunSteps(2);
  EXPECT_NEAR(ball.AngularVelocity().y, 0.1f, 1e-5f);
}

TEST_F(RigidbodyTest, ForceAddedInTheSpawnFrameActsOnTheNextStep) {
  env.assets.Write("Prefabs/Debris.json", R"({"components": [
      {"type": "BoxCollider", "_size": [0.5, 0.5, 0.5]},
      {"type": "Rigidbody", "_mass": 4, "_useGravity": false}]})");
  // Steps run before the spawn, so the prefab appears in a world already in motion and not at its
  // first step.
  clock.RunSteps(2);
  SceneObject& debris = Templates::Instantiate("Prefabs/Debris", {0, 5, 0}, Math::Identity());
  Rigidbody& body = *debris.GetComponent<Rigidbody>();
  body.AddForce({0, 400, 0});
  clock.RunSteps(1);
  EXPECT_NEAR(body.Velocity().y, 400.0f / 4.0f * Dt, 1e-4f);
  // The kick gives 400 / 4 x 0.02 = 2 per second, and the same step already moves the body by 2 x
  // 0.02 = 0.04.
  EXPECT_NEAR(debris.GetNode().Position().y, 5.0f + 2.0f * Dt, 1e-5f);
}

TEST_F(RigidbodyTest, MotionGivenBeforeTheBodyHasAColliderIsKept) {
  SceneObject& o = World::Create("Late");
  Rigidbody& body = o.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({5, 0, 0});
  body.AddForce({0, 0, 50});
  clock.RunSteps(1);
  // With no collider there is no body to push, so the step must leave the force waiting instead of
  // clearing it.
  EXPECT_EQ(body.PendingForce(), Vec3(0, 0, 50));
  o.AddComponent<SphereCollider>();
  // Of these two steps the force acts in the first only: z speed is 50 x 0.02 = 1 at the default
  // mass of 1, not 2. The stored velocity carries the object 5 x 0.04 = 0.2 along x.
  clock.RunSteps(2);
  EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-6f);
  EXPECT_NEAR(body.Velocity().z, 50.0f * Dt, 1e-5f);
  EXPECT_NEAR(o.GetNode().Position().x, 5.0f * 2 * Dt, 1e-5f);
}

TEST_F(RigidbodyTest, NodeMovedByGameCodeTeleportsTheBody) {
  Rigidbody& ball = Ball({0, 0, 0}, 1.0f, false);
  ball.SetVelocity({1, 0, 0});
  clock.RunSteps(1);
  // This also puts x back to 0, so one more step at speed 1 ends at 0.02; a body that ignored the
  // node would be at 0.04 with y still 0.
  ball.GetNode().SetPosition({0, 50, 0});
  clock.RunSteps(1);
  EXPECT_NEAR(ball.GetNode().Position().x, Dt, 1e-6f);
  EXPECT_FLOAT_EQ(ball.GetNode().Position().y, 50.0f);
  EXPECT_EQ(ball.Velocity(), Vec3(1, 0, 0));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsNodeAndTakesNoForces) {
  Rigidbody& body = Ball({0, 0, 0}, 1.0f, true);
  body.SetKinematic(true);
  body.AddForce({100, 0, 0});
  body.GetNode().SetPosition({0, 0, 0.4f});
  clock.RunSteps(1);
  EXPECT_EQ(body.GetNode().Position(), Vec3(0, 0, 0.4f));
  // The force is dropped by the step, not saved for a time when the body is dynamic again.
  EXPECT_EQ(body.PendingForce(), Vec3(0.0f));
  // The velocity of the move, with which it pushes dynamic bodies.
  EXPECT_NEAR(body.Velocity().z, 0.4f / Dt, 1e-3f);
  // The node has not moved since the last step, so the velocity derived from its move falls from
  // 20 back to zero.
  clock.RunSteps(1);
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, KinematicBodyCarriesADynamicOneThatRestsOnIt) {
  auto& floor = Testing::AddCollider<BoxCollider>("Lift", {0, 0, 0}, [](BoxCollider& b) { b.SetSize({4, 0.2f, 4}); });
  Rigidbody& lift = floor.Owner().AddComponent<Rigidbody>();
  lift.SetKinematic(true);
  Rigidbody& ball = Ball({0, 1, 0}, 1.0f, true);
  clock.RunSteps(100);
  // The lift is 0.2 thick and centred at 0, so its top is at 0.1; the ball's radius of 0.5 puts
  // its centre at 0.6.
  EXPECT_NEAR(ball.GetNode().Position().y, 0.6f, 0.02f);
  // 25 moves of 0.04 raise the lift by 1 at 2 per second, and the ball should ride up with it from
  // 0.6 to 1.6.
  for (int i = 1; i <= 25; ++i) {
    lift.GetNode().SetPosition({0, 0.04f * static_cast<float>(i), 0});
    clock.RunSteps(1);
  }
  EXPECT_NEAR(ball.GetNode().Position().y, 1.6f, 0.05f);
}

TEST_F(RigidbodyTest, DynamicBodyComesToRestOnAMeshCollider) {
  SceneObject& road = World::Create("Road");
  road.AddComponent<MeshCollider>().SetMesh(MeshFactory::Strip(4, -10, 10, 1));
  Rigidbody& ball = Ball({0, 3, 0}, 1.0f, true);
  // Falling the 2.5 down to contact takes about 0.7 seconds; 150 steps are 3 seconds, which leaves
  // time to settle.
  clock.RunSteps(150);
  EXPECT_NEAR(ball.GetNode().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.Velocity().y, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, AShrinkingBodyRestsLowerAndKeepsFalling) {
  SceneObject& road = World::Create("Road");
  road.AddComponent<MeshCollider>().SetMesh(MeshFactory::Strip(4, -10, 10, 1));
  Rigidbody& ball = Ball({0, 3, 0}, 1.0f, true);
  clock.RunSteps(150);
  // An ASSERT, because the checks below mean nothing unless the ball has come to rest first.
  ASSERT_NEAR(ball.GetNode().Position().y, 0.5f, 0.02f);
  // Halved in place: it settles at its new radius instead of hovering at the old one.
  ball.GetNode().SetLocalScale(Vec3(0.5f));
  clock.RunSteps(60);
  EXPECT_NEAR(ball.GetNode().Position().y, 0.25f, 0.02f);
  // Shrunk while falling, it keeps its speed.
  ball.GetNode().SetPosition({0, 20, 0});
  clock.RunSteps(10);
  const float falling = ball.Velocity().y;
  ball.GetNode().SetLocalScale(Vec3(0.25f));
  clock.RunSteps(1);
  // One step of gravity adds 0.196 to the fall. A resize that made the body anew without its
  // velocity would start again from almost zero.
  EXPECT_NEAR(ball.Velocity().y, falling - G * Dt, 1e-3f);
}

TEST_F(RigidbodyTest, DebrisRestsOnTheSceneryAndPassesThroughBodiesAndTriggers) {
  auto& floor = Testing::AddCollider<BoxCollider>("Floor", {0, 0, 0}, [](BoxCollider& b) {
    b.SetSize({20, 0.2f, 20});
  });
  // A trigger and a resting body across the fall of the debris, which must meet neither.
  auto& trigger = Testing::AddCollider<BoxCollider>("Trigger", {0, 2, 0}, [](BoxCollider& b) {
    b.SetSize({3, 0.5f, 3});
    b.SetTrigger(true);
  });
  auto& triggers = trigger.Owner().AddComponent<EntryCounter>();
  // Placed at its resting height, floor top 0.1 plus radius 0.5, right under the debris. It has a
  // rigid body, so it does not count as ground for the debris.
  Rigidbody& rock = Ball({0, 0.6f, 0}, 50.0f, true);
  Rigidbody& debris = Ball({0, 4, 0}, 1.0f, true);
  debris.SetDebris(true);
  // A box piece, tilted, with a kick sideways and a spin.
  auto& box = Testing::AddCollider<BoxCollider>("Piece", {3, 5, 0}, [](BoxCollider& b) {
    b.SetSize({0.4f, 0.4f, 0.4f});
  });
  box.GetNode().SetRotation(Math::Euler(30, 0, 20));
  Rigidbody& piece = box.Owner().AddComponent<Rigidbody>();
  piece.SetDebris(true);
  piece.AddForce({100, 0, 0});
  piece.AddTorque({0, 5, 0});
  clock.RunSteps(1);
  EXPECT_NEAR(piece.Velocity().x, 100.0f * Dt, 1e-4f);
  EXPECT_GT(glm::length(piece.AngularVelocity()), 0.0f);
  // Six seconds, long enough for the bounces to die out.
  clock.RunSteps(300);
  EXPECT_NEAR(debris.GetNode().Position().y, 0.6f, 0.02f);  // inside the rock, which stayed put
  EXPECT_NEAR(rock.GetNode().Position().y, 0.6f, 0.02f);
  EXPECT_NEAR(rock.GetNode().Position().x, 0.0f, 1e-3f);
  EXPECT_EQ(triggers.entered, 0);
  // The box lies on the floor: its lowest corner at the floor's top, come to rest.
  const Node& n = box.GetNode();
  // A tilted box may come to rest on any side, so all eight corners are taken to world space and
  // the lowest one is compared with the floor's top at 0.1.
  float lowest = INFINITY;
  for (float x : {-0.2f, 0.2f})
    for (float y : {-0.2f, 0.2f})
      for (float z : {-0.2f, 0.2f}) lowest = std::min(lowest, n.TransformPoint({x, y, z}).y);
  EXPECT_NEAR(lowest, 0.1f, 0.01f);
  // The kick along x must have carried the piece away from its start.
  EXPECT_GT(n.Position().x, 3.0f);
  EXPECT_NEAR(piece.Velocity().y, 0.0f, 0.05f);
  EXPECT_NE(floor.Body(), nullptr);
}

TEST_F(RigidbodyTest, DebrisFallsAsABulletBodyDoes) {
  Rigidbody& solid = Ball({0, 100, 0}, 2.0f, true);
  Rigidbody& debris = Ball({5, 100, 0}, 2.0f, true);
  debris.SetDebris(true);
  clock.RunSteps(20);
  EXPECT_NEAR(debris.Velocity().y, solid.Velocity().y, 1e-4f);
  EXPECT_NEAR(debris.GetNode().Position().y, solid.GetNode().Position().y, 1e-3f);
  // Back to Bullet, it keeps its speed.
  const float falling = debris.Velocity().y;
  // This rebuilds the body, and the check follows without a step between, so the speed must be
  // carried over by the change itself.
  debris.SetDebris(false);
  EXPECT_NEAR(debris.Velocity().y, falling, 1e-4f);
}

TEST_F(RigidbodyTest, RemovedRigidbodyLeavesItsColliderFollowingTheNode) {
  Rigidbody& ball = Ball({0, 0, 0}, 1.0f, true);
  Collider& collider = *ball.GetComponent<Collider>();
  clock.RunSteps(5);
  const float y = ball.GetNode().Position().y;
  // Destroys the component alone; the object and its collider stay. The frame after it lets the
  // removal take effect before the steps that would show further falling.
  World::Destroy(ball);
  env.runtime.RunFrames(1);
  clock.RunSteps(5);
  EXPECT_FLOAT_EQ(collider.GetNode().Position().y, y);
  // The collider must still be in the world, at the height where the fall ended.
  EXPECT_TRUE(Physics::Raycast({0, y, -5}, {0, 0, 1}, 10));
}

TEST_F(RigidbodyTest, BadMassIsReported) {
  env.assets.Write("Prefabs/Weightless.json",
                   R"({"components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "_mass": 0}]})");
  // Bad data is treated in two ways: a template with a zero mass throws an error that names the
  // field, while the setter below logs one warning and keeps the old mass.
  try {
    Templates::Instantiate("Prefabs/Weightless");
    FAIL() << "a zero mass was accepted";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("field '_mass'"), std::string::npos) << e.what();
  }
  Rigidbody& ball = Ball({0, 0, 0}, 3.0f, false);
  LogCapture log;
  ball.SetMass(-1.0f);
  EXPECT_EQ(ball.Mass(), 3.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "mass"), 1);
}

TEST_F(RigidbodyTest, RigidbodyWithoutASimulatableColliderIsReported) {
  LogCapture log;
  SceneObject& o = World::Create("Ghost");
  o.AddComponent<Rigidbody>();
  // The warning comes from Start, so a frame has to run before it can be counted.
  env.runtime.RunFrames(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"Ghost\""), 1);
}

TEST_F(RigidbodyTest, ASpinLimitHoldsFromTheStepOfTheKickOn) {
  // A ball of mass 1 and radius 0.5 has I = 0.1: a torque of 1000 for one step would spin it
  // at 200 rad/s; the limited one turns at 7 rad/s from its first step, the free one does not.
  Rigidbody& limited = Ball({0, 0, 0}, 1.0f, false);
  limited.SetMaxAngularVelocity(7.0f);
  Rigidbody& free = Ball({10, 0, 0}, 1.0f, false);
  for (Rigidbody* body : {&limited, &free}) {
    body->AddTorque({0, 0, 1000});
    body->AddForce({0, 50, 0});
  }
  clock.RunSteps(1);
  // Length and z are both checked: together they show that the limit shortens the spin without
  // turning its axis or flipping its sign.
  EXPECT_NEAR(Math::Length(limited.AngularVelocity()), 7.0f, 1e-3f);
  EXPECT_NEAR(limited.AngularVelocity().z, 7.0f, 1e-3f);
  EXPECT_NEAR(free.AngularVelocity().z, 1000.0f * Dt / 0.1f, 1.0f);
  // The limit leaves the push alone.
  EXPECT_NEAR(limited.Velocity().y, 50.0f * Dt, 1e-4f);
  EXPECT_FLOAT_EQ(limited.Velocity().y, free.Velocity().y);
  const Quat turned = limited.GetNode().Rotation();
  // A rotation's w is the cosine of half its angle, so this recovers the angle turned, 7 x 0.02 =
  // 0.14 radians. The absolute value is needed because q and -q are the same rotation, and the min
  // keeps a w rounded above 1 from making acos return NaN.
  EXPECT_NEAR(2.0f * std::acos(std::min(1.0f, std::abs(turned.w))), 7.0f * Dt, 1e-3f);
}

TEST_F(RigidbodyTest, ASpinLimitMustBeZeroOrMore) {
  env.assets.Write("Prefabs/Spinner.json", R"({"name": "Spinner", "components": [{"type": "SphereCollider"},
      {"type": "Rigidbody", "_maxAngularVelocity": -1}]})");
  try {
    Templates::Instantiate("Prefabs/Spinner");
    FAIL() << "a negative limit was accepted";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("_maxAngularVelocity"), std::string::npos) << e.what();
    // The message must name the object as well as the field, so that the faulty template can be
    // found.
    EXPECT_NE(std::string(e.what()).find("Spinner"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Engine
