#include "app/game/squad/dead_player_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/game/squad/squad_testing.h"
#include "engine/physics/physics_testing.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace App::GameScene::Entities {
namespace {

// The middle of the body's 1.72 high figure, about which it tumbles.
constexpr float BodyCentre = 0.86f;
Vec3 Centre(const DeadPlayerUnit& body) {
  return body.GetNode().Position() + body.GetNode().Rotation() * Vec3(0.0f, BodyCentre, 0.0f);
}

// The body starts at rest where the runner was: the runner's speed is the dolly's, and a body
// that kept it would keep pace with the squad and rise into the camera's view of it.
TEST(DeadPlayerUnit, IsThrownUpTumblingWhereTheRunnerWasAndLeftBehind) {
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
    const Vec3 from = runner.GetNode().Position() + Vec3(0.0f, BodyCentre, 0.0f);
    runner.ThrownAway();
    DeadPlayerUnit* body = nullptr;
    for (DeadPlayerUnit* d : env.runtime.Graph().FindAll<DeadPlayerUnit>()) {
      if (d->Renderer().SharedMaterial() == runner.GetMaterial()) body = d;
    }
    ASSERT_NE(body, nullptr);
    float highest = from.y;
    for (int frame = 1; frame <= 30; ++frame) {
      env.runtime.RunFrames(1);
      highest = std::max(highest, Centre(*body).y);
    }
    const Vec3 at = Centre(*body);
    EXPECT_GT(highest - from.y, 1.0f) << "thrown visibly up";
    EXPECT_NEAR(Math::Length(body->Body().AngularVelocity()), 7.0f, 0.5f) << "tumbling at its spin limit";
    EXPECT_LT(std::abs(at.z - from.z), 0.25f) << "the body does not run on with the squad";
    EXPECT_GT(squad.dolly->GetNode().Position().z - at.z, 9.0f) << "the squad runs on and leaves it behind";
  }
}

}  // namespace
}  // namespace App::GameScene::Entities
