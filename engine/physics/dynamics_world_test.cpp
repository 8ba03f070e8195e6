/*
 * Runs DynamicsWorld side by side with Bullet's own world and requires the same list of moving
 * bodies, in the same order, after every removal. A rig builds equal bodies in each world, and
 * each test applies the same calls to both.
 */
#include "engine/physics/dynamics_world.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

// A Bullet world of one kind with its parts, and bodies kept by index.
template <typename World>
struct Rig {
  // Member order matters: the world is built from the parts above it and destroyed before them.
  // The bodies come last and so die first, which is why the destructor takes them out of the world
  // beforehand.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  // Bodies with mass are listed as moving ones; static ones are not.
  explicit Rig(const std::vector<bool>& moving) {
    for (std::size_t i = 0; i < moving.size(); ++i) {
      // Bullet treats a mass of zero as static.
      btRigidBody::btRigidBodyConstructionInfo info(moving[i] ? 1.0f : 0.0f, nullptr, &shape);
      info.m_startWorldTransform.setOrigin(btVector3(0, 0, static_cast<btScalar>(i)));
      auto body = std::make_unique<btRigidBody>(info);
      world.addRigidBody(body.get(), 1, 1);
      bodies.push_back(std::move(body));
    }
  }
  ~Rig() {
    for (auto& body : bodies) {
      // A body has a broadphase handle only while it is in a world, so those a test already
      // removed are skipped.
      if (body->getBroadphaseHandle()) world.removeRigidBody(body.get());
    }
  }
  // Which of the bodies the world lists as moving, by index, in its order.
  std::vector<int> Listed() const {
    std::vector<int> listed;
    const auto& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
      for (std::size_t b = 0; b < bodies.size(); ++b) {
        if (bodies[b].get() == moving[i]) listed.push_back(static_cast<int>(b));
      }
    }
    return listed;
  }
};

struct RemovalCase {
  const char* name;
  std::vector<bool> moving;
  std::vector<int> removals;
};

// GoogleTest finds this by name and prints the case's name instead of its bytes.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class DynamicsWorldRemoval : public testing::TestWithParam<RemovalCase> {};

TEST_P(DynamicsWorldRemoval, LeavesTheListsAsBulletsOwnWorldDoes) {
  Rig<DynamicsWorld> ours(GetParam().moving);
  Rig<btDiscreteDynamicsWorld> bullets(GetParam().moving);
  ASSERT_EQ(ours.Listed(), bullets.Listed());
  for (int removed : GetParam().removals) {
    ours.world.removeRigidBody(ours.bodies[removed].get());
    bullets.world.removeRigidBody(bullets.bodies[removed].get());
    // Checked after each removal, since a wrong slot shows at once in the order. Removing 0 from
    // 0, 1, 2, 3 must leave 3, 1, 2.
    ASSERT_EQ(ours.Listed(), bullets.Listed()) << "after removing body " << removed;
    // Static bodies are in no moving list, so only this count shows that they left.
    ASSERT_EQ(ours.world.getNumCollisionObjects(), bullets.world.getNumCollisionObjects());
  }
}

// In "Scattered" the removals leave 4, 1, and adding back gives 4, 1, 2, 5, 0, 3. Slots therefore
// no longer match indices, and each body needs its new place recorded.
TEST_P(DynamicsWorldRemoval, BodiesCanBeAddedAgainAfterLeaving) {
  Rig<DynamicsWorld> ours(GetParam().moving);
  Rig<btDiscreteDynamicsWorld> bullets(GetParam().moving);
  for (int removed : GetParam().removals) {
    ours.world.removeRigidBody(ours.bodies[removed].get());
    bullets.world.removeRigidBody(bullets.bodies[removed].get());
  }
  for (int removed : GetParam().removals) {
    ours.world.addRigidBody(ours.bodies[removed].get(), 1, 1);
    bullets.world.addRigidBody(bullets.bodies[removed].get(), 1, 1);
  }
  EXPECT_EQ(ours.Listed(), bullets.Listed());
  // And leave once more, from the front, where a stale place would point at another body.
  for (int removed : GetParam().removals) {
    ours.world.removeRigidBody(ours.bodies[removed].get());
    bullets.world.removeRigidBody(bullets.bodies[removed].get());
    ASSERT_EQ(ours.Listed(), bullets.Listed()) << "after removing body " << removed << " again";
  }
}

// "LastFirst" never has to fill a gap, "FirstFirst" does, and "StaticAmongMoving" makes slots
// differ from body indices from the start: body 4 sits in slot 2. "OnlyStatic" removes bodies that
// have no slot.
INSTANTIATE_TEST_SUITE_P(Orders, DynamicsWorldRemoval,
                         testing::Values(RemovalCase{"LastFirst", {true, true, true, true}, {3, 2, 1, 0}},
                                         RemovalCase{"FirstFirst", {true, true, true, true}, {0, 1, 2, 3}},
                                         RemovalCase{"Scattered", {true, true, true, true, true, true}, {2, 5, 0, 3}},
                                         RemovalCase{
                                             "StaticAmongMoving", {true, false, true, false, true}, {1, 0, 3, 4}},
                                         RemovalCase{"OnlyStatic", {false, false, false}, {1, 2}}),
                         Testing::CaseName{});

}  // namespace
}  // namespace Engine
