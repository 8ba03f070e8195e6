#include "app/game/squad/camera_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game/squad/player_tracker.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/squad/squad_testing.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_testing.h"

namespace App::GameScene::Entities {
namespace {

// The ground below the follower, and the dolly's pose over it.
struct FollowCase {
  const char* name;
  float bankDegrees;  // the runway tilted about its forward axis; NaN: no runway at all
  float dollyYaw;     // degrees, turning right
  Vec3 offset;
  // Where the follower stands: the offset turned with the dolly (a 20-degree bank moves
  // x 3, y 5 to x 3 cos 20 - 5 sin 20 = 1.1090), at the offset's height above the banked
  // surface under that point (5 + 1.1090 tan 20 = 5.4036), or at the turned offset's own
  // height where there is no runway.
  Vec3 expected;
};
// GoogleTest finds this function by its name and uses it to print the case in messages.
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class FollowerOverGround : public testing::Test, public testing::WithParamInterface<FollowCase> {
 protected:
  FollowerOverGround() { Testing::CopySquadTemplates(env.assets); }
  Engine::Testing::TestRuntime env;
  // Built from env's runtime, so it must stay declared after env.
  Engine::Testing::PhysicsClock clock{env.runtime};
};

TEST_P(FollowerOverGround, StandsBesideTheDollyAtItsHeightAboveTheRunwaysSurface) {
  const FollowCase& c = GetParam();
  const bool ground = !std::isnan(c.bankDegrees);
  const Quat bank = Math::Euler(0, 0, ground ? c.bankDegrees : 0.0f);
  if (ground) {
    // A straight runway along +z through the origin, banked by the same angle all along.
    const Vec3 tilt(0, 0, c.bankDegrees);
    Testing::BuildTrack(env.assets, {{Vec3(0, 0, -60), tilt}, {Vec3(0, 0, 0), tilt}, {Vec3(0, 0, 60), tilt}});
  }
  // A box on the default layer under the anchor: only the runway's surface counts as ground.
  auto& box = Engine::World::Create("Crate").AddComponent<Engine::BoxCollider>();
  box.SetSize(Vec3(30, 1, 30));
  box.GetNode().SetPosition(Vec3(0, 2, 0));

  auto& dolly = Engine::World::Create("Dolly").AddComponent<PlayerUnitDolly>();
  const Quat turn = Math::Euler(0, c.dollyYaw, 0) * bank;
  dolly.GetNode().SetPose(Vec3(0.0f), turn);
  auto& follower = Engine::World::Create("Follower").AddComponent<CameraFollower>();
  follower.SetDolly(dolly);
  follower.SetOffset(c.offset);
  const Quat ownTurn = Math::Euler(10, 20, 0);
  follower.GetNode().SetRotation(ownTurn);
  clock.RunSteps(2);

  const Vec3 at = follower.GetNode().Position();
  EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
  EXPECT_NEAR(Math::Angle(follower.GetNode().Rotation(), ownTurn), 0.0f, 1e-3f) << "its rotation is its own";
}

INSTANTIATE_TEST_SUITE_P(CameraFollower, FollowerOverGround,
                         testing::Values(FollowCase{"FlatGround", 0, 0, {0, 5, -10}, {0, 5, -10}},
                                         FollowCase{"TurnedRight", 0, 90, {0, 5, -10}, {-10, 5, 0}},
                                         FollowCase{"BankedCurve", 20, 0, {3, 5, -10}, {1.1090f, 5.4036f, -10}},
                                         FollowCase{"BankedTheOtherWay", -25, 0, {-2, 4, -9}, {-0.1221f, 4.0570f, -9}},
                                         FollowCase{"NoGroundBelow", std::nanf(""), 0, {0, 5, -10}, {0, 5, -10}},
                                         FollowCase{"NoGroundTurned", std::nanf(""), -90, {1, 6, -8}, {8, 6, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected place uses the dolly's position after the same step, so a follower that moved
// before the dolly would lag by one step and fail. The offset is added unturned, which fits a
// straight track.
TEST(CameraFollower, RidesAlongWithTheSquadStepByStep) {
  Engine::Testing::TestRuntime env;
  Testing::CopySquadTemplates(env.assets);
  Engine::Testing::PhysicsClock clock(env.runtime);
  RunWay& runWay = Testing::BuildTrack(env.assets, Testing::Straight(200.0f));
  Testing::Squad squad(runWay, 20.0f);
  CameraFollower& follower = *squad.dolly->Follower();
  squad.dolly->Run();
  for (int step = 0; step < 40; ++step) {
    clock.RunSteps(1);
    const Vec3 expected = squad.dolly->GetNode().Position() + follower.Offset();
    EXPECT_NEAR(Math::Distance(follower.GetNode().Position(), expected), 0.0f, 1e-3f) << "step " << step;
  }
}

TEST(PlayerTracker, CopiesItsTargetEachStepAndStaysPutWithoutOne) {
  Engine::Testing::TestRuntime env;
  Engine::Testing::PhysicsClock clock(env.runtime);
  auto& tracker = Engine::World::Create("Tracker").AddComponent<PlayerTracker>();
  tracker.GetNode().SetPosition(Vec3(1, 2, 3));
  clock.RunSteps(3);
  // No target has been set yet, so three steps must not move the tracker.
  EXPECT_EQ(tracker.GetNode().Position(), Vec3(1, 2, 3));
  Engine::SceneObject& parent = Engine::World::Create("Parent");
  parent.GetNode().SetPosition(Vec3(10, 0, 0));
  Engine::SceneObject& target = Engine::World::Create("Target", &parent.GetNode());
  target.GetNode().SetLocalPosition(Vec3(0, 0, 5));
  tracker.SetTarget(target.GetNode());
  clock.RunSteps(1);
  // The parent's 10 in x and the child's 5 in z add up, so it is the world position that is copied
  // and not the local one.
  EXPECT_EQ(tracker.GetNode().Position(), Vec3(10, 0, 5));
  Engine::World::Destroy(target);
  clock.RunSteps(2);
  EXPECT_EQ(tracker.GetNode().Position(), Vec3(10, 0, 5)) << "a target that is gone leaves it where it was";
}

}  // namespace
}  // namespace App::GameScene::Entities
