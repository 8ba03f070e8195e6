/*
 * Throws the runners of lanes 0 and 2 off a squad at speed and follows the body each one leaves
 * for thirty frames. Each frame projects a point on the body into the tracking camera's view. The
 * climb, spin and position are checked once those frames are over.
 */
#include "app/game/squad/dead_player_unit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/game/squad/squad_testing.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/physics/physics_testing.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace App::GameScene::Entities {
namespace {

// Whether a point lies inside a portrait (9:16) view of the lens.
bool InView(const Engine::CameraState& lens, const Vec3& point) {
  // In the lens's own frame z is depth, so points behind the camera or within 0.3 of it are
  // rejected before the divisions below.
  const Vec3 local = glm::inverse(lens.Rotation) * (point - lens.Position);
  if (local.z <= 0.3f) return false;
  // FieldOfView is the full vertical angle in degrees; half of it gives the tangent that y / z is
  // compared with.
  const float halfHeight = std::tan(lens.FieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float halfWidth = halfHeight * 9.0f / 16.0f;
  return std::abs(local.y / local.z) < halfHeight && std::abs(local.x / local.z) < halfWidth;
}

TEST(DeadPlayerUnit, IsThrownUpTumblingAndStaysInTheTrackingCamerasViewForHalfASecond) {
  Engine::Testing::TestRuntime env;
  Testing::CopySquadTemplates(env.assets);
  Engine::Testing::PhysicsClock clock(env.runtime);
  RunWay& runWay = Testing::BuildTrack(env.assets, Testing::Straight(300.0f));
  Testing::Squad squad(runWay, 20.0f);
  squad.dolly->Run();
  clock.RunSteps(40);  // at top speed
  for (int lane : {0, 2}) {
    SCOPED_TRACE(lane);
    PlayerUnit& runner = squad.Unit(lane);
    const Vec3 from = runner.GetNode().Position();
    runner.ThrownAway();
    DeadPlayerUnit* body = nullptr;
    for (DeadPlayerUnit* d : env.runtime.Graph().FindAll<DeadPlayerUnit>()) {
      // The body wears the thrown runner's own material copy, which tells it from the body of the
      // previous lane.
      if (d->Renderer().SharedMaterial() == runner.GetMaterial()) body = d;
    }
    ASSERT_NE(body, nullptr);
    float highest = from.y;
    for (int frame = 1; frame <= 30; ++frame) {
      env.runtime.RunFrames(1);
      const Vec3 at = body->GetNode().Position() + body->GetNode().Rotation() * Vec3(0, 0.86f, 0);
      EXPECT_TRUE(InView(squad.tracking->State(), at)) << "frame " << frame;
      highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest - from.y, 2.0f) << "thrown visibly up";
    EXPECT_NEAR(Math::Length(body->Body().AngularVelocity()), 7.0f, 0.5f) << "tumbling at its spin limit";
    EXPECT_LT(body->GetNode().Position().z - squad.dolly->GetNode().Position().z, 0.0f) << "left behind the squad";
  }
}

}  // namespace
}  // namespace App::GameScene::Entities
