/*
 * Checks the three runners against the real templates: their creation and colours, lane changes,
 * animation states, the merge path, being thrown away at an obstacle, and the errors for a broken
 * template. The fixture writes the templates into a temporary assets folder, a test calls
 * PlayerUnit::Create(), and then it drives time by hand through RunFrames or a physics clock
 * before reading the scene. Tests that need a faulty template overwrite the copy before Create()
 * reads it. Lane changes and template errors run as tables of cases, while small helpers find
 * model nodes and turn their rotations into swing angles.
 */
#include "app/game/squad/player_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game/squad/dead_player_unit.h"
#include "app/game/squad/runner_art.h"
#include "app/game/squad/squad_testing.h"
#include "app/game/stage/obstacle.h"
#include "app/game/values/global_var.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/physics_testing.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Entities {
namespace {

// Supplies a fresh runtime for each test. The member env is built before the constructor body
// runs, so its assets folder already exists when the templates are written, and a test body can
// still replace a template afterwards.
class PlayerUnitTest : public testing::Test {
 protected:
  PlayerUnitTest() {
    Testing::CopySquadTemplates(env.assets);
    Testing::WriteCourseTemplates(env.assets);
  }
  // Returns the first renderer whose object has the name. An unknown name throws, so a renamed
  // part fails the test with its name instead of through a null pointer.
  Engine::MeshRenderer& Part(PlayerUnit& unit, const std::string& name) {
    for (auto* r : unit.Owner().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
      if (r->Owner().Name() == name) return *r;
    }
    throw std::runtime_error("no part " + name);
  }

  Engine::Testing::TestRuntime env;
};

TEST_F(PlayerUnitTest, CreateSpawnsGreenYellowRedEachWithItsOwnMaterialAndEmblem) {
  const PlayerUnits units = PlayerUnit::Create();
  const UnitColor expected[] = {UnitColor::Green, UnitColor::Yellow, UnitColor::Red};
  // The shared material as loaded by name: each runner must differ from it here, and it must still
  // be white at the end.
  const auto base = Engine::RenderAssets::LoadMaterial("Materials/Runner");
  for (int i = 0; i < 3; ++i) {
    PlayerUnit& unit = *units[static_cast<std::size_t>(i)];
    SCOPED_TRACE(UnitColorExtension::Name(expected[i]));
    EXPECT_EQ(unit.Color(), expected[i]);
    EXPECT_TRUE(unit.Owner().CompareTag("PlayerUnit"));
    EXPECT_TRUE(unit.IsValid);
    EXPECT_TRUE(unit.IsAlive);
    EXPECT_FALSE(unit.IsMoving);
    const auto& material = unit.GetMaterial();
    EXPECT_NE(material, base);
    EXPECT_EQ(material->Color(), ToColor(expected[i]));
    // The body parts must hold the very same material object as the runner, so that one colour
    // change on it shows on them together.
    for (const char* part : {"Chest", "ArmL", "ArmR", "LegL", "LegR"}) {
      EXPECT_EQ(Part(unit, part).SharedMaterial(), material) << part;
    }
    EXPECT_NE(Part(unit, "Head").SharedMaterial(), material);
    const auto emblem = Engine::RenderAssets::LoadMesh(RunnerArt::EmblemMeshName(expected[i]));
    for (const char* side : {"EmblemBack", "EmblemFront"}) {
      EXPECT_EQ(Part(unit, side).GetComponent<Engine::MeshFilter>()->Mesh(), emblem) << side;
      EXPECT_NE(Part(unit, side).SharedMaterial(), material) << side;
    }
    // Comparing only with earlier runners still covers the three pairs: 1 with 0, then 2 with 0
    // and 1.
    for (int j = 0; j < i; ++j) EXPECT_NE(units[static_cast<std::size_t>(j)]->GetMaterial(), material);
  }
  EXPECT_EQ(base->Color(), Rgba(1.0f)) << "the base material is never tinted";
}

// A lane change, sampled every frame: from, to, whether it bows, and to which side (+z ahead).
struct MoveCase {
  const char* name;
  Vec3 from;
  Vec3 to;
  bool curvy;
  float bow;  // z at the midpoint of the straight line
  // Frames until IsMoving turns false. At 1/60 s a frame, 18 frames are 0.3 s and 15 are 0.25 s.
  int frames;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class LaneChange : public PlayerUnitTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(LaneChange, FollowsItsPathAndEndsExactlyOnTimeAtTheTarget) {
  const MoveCase& c = GetParam();
  PlayerUnit& unit = *PlayerUnit::Create()[0];
  unit.SetPosition(c.from);
  unit.MovePosition(c.to, c.curvy);
  EXPECT_TRUE(unit.IsMoving);
  const Vec3 line = c.to - c.from;
  float bowSeen = 0.0f;
  int frames = 0;
  // The limit of 60 lets a move that never ends fail on the frame count below instead of hanging
  // the test.
  while (unit.IsMoving && frames < 60) {
    env.runtime.RunFrames(1);
    ++frames;
    const Vec3 p = unit.GetNode().LocalPosition();
    // Progress along the line, and the bow beside it: a quadratic Bezier whose control point
    // stands beside the midpoint bows by 2 r (1 - r) times that offset.
    const float r = Math::Dot(p - c.from, line) / Math::Dot(line, line);
    const float beside = p.z - (c.from.z + line.z * r);
    // The control point stands at twice the bow, because a quadratic curve reaches only half of
    // its control offset at the middle. For a bow of -0.5, r = 0.25 expects -0.375 and r = 0.5
    // expects -0.5. A straight move has bow 0 and so may not leave the line on any frame.
    EXPECT_NEAR(beside, 2.0f * c.bow * 2.0f * r * (1.0f - r), 1e-4f) << "frame " << frames;
    // Within 0.1 of the middle the curve has more than 0.96 of its full bow, that is 0.48 of 0.5,
    // which is why the check after the loop allows 0.02. If no frame fell in this window, bowSeen
    // would stay 0 and a curved case would fail.
    if (std::abs(r - 0.5f) < 0.1f) bowSeen = beside;
  }
  EXPECT_EQ(frames, c.frames);
  EXPECT_FALSE(unit.IsMoving);
  // Compared exactly, so the last frame has to land on the target itself and not merely close to
  // it.
  EXPECT_EQ(unit.GetNode().LocalPosition(), c.to);
  if (c.curvy) {
    EXPECT_NEAR(bowSeen, c.bow, 0.02f);
  }
}

// One lane is 1.75 units. Moves over one and two lanes share the same frame count and the same
// bow, so neither may depend on the distance; only the choice of curved or straight changes the
// time, and the direction along x decides the side of the bow.
INSTANTIATE_TEST_SUITE_P(
    PlayerUnit, LaneChange,
    testing::Values(MoveCase{"CurvedRightToLeftBowsBackward", {1.75f, 0, 0}, {-1.75f, 0, 0}, true, -0.5f, 18},
                    MoveCase{"CurvedLeftToRightBowsForward", {-1.75f, 0, 0}, {1.75f, 0, 0}, true, 0.5f, 18},
                    MoveCase{"CurvedOneLaneLeft", {0, 0, 0}, {-1.75f, 0, 0}, true, -0.5f, 18},
                    MoveCase{"StraightOneLaneRight", {0, 0, 0}, {1.75f, 0, 0}, false, 0.0f, 15},
                    MoveCase{"StraightTwoLanesLeft", {1.75f, 0, 0}, {-1.75f, 0, 0}, false, 0.0f, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerUnitTest, ANewLaneChangeReplacesOneUnderWay) {
  PlayerUnit& unit = *PlayerUnit::Create()[0];
  unit.SetPosition(Vec3(0.0f));
  unit.MovePosition(Vec3(1.75f, 0, 0), true);
  env.runtime.RunFrames(5);
  // Comes 5 frames into an 18-frame curve. The straight move must take its own full 15 frames from
  // wherever the runner stands by then.
  unit.MovePosition(Vec3(-1.75f, 0, 0), false);
  env.runtime.RunFrames(15);
  EXPECT_FALSE(unit.IsMoving);
  EXPECT_EQ(unit.GetNode().LocalPosition(), Vec3(-1.75f, 0, 0));
  // No tween may linger once the runner has arrived, neither the replaced one nor the new one.
  EXPECT_EQ(env.runtime.Tweens().Count(), 0u);
}

// A node of the runner's model by its path below the axis ("Hips/LegL").
Engine::Node& ModelNode(PlayerUnit& unit, const std::string& path) {
  Engine::Node* node = &unit.Axis().GetNode();
  std::string rest = path;
  // Takes one name off the path in each pass. "Hips/LegL" first gives "Hips" with "LegL" left
  // over; then find() returns npos, substr() takes the whole rest, and the emptied rest ends the
  // loop. An empty path gives the axis node itself.
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    Engine::Node* found = nullptr;
    for (Engine::Node* child : node->Children()) {
      // The search goes on after a match, so of several children with the same name the last one
      // is taken.
      if (child->Owner().Name() == name) found = child;
    }
    if (!found) throw std::runtime_error("no node " + path);
    node = found;
  }
  return *node;
}

// Where a limb hanging from its joint points now, in its parent's frame.
Vec3 LimbDirection(PlayerUnit& unit, const std::string& path) {
  // A limb at rest hangs along -y, so rotating that vector by the joint's local rotation gives its
  // present direction.
  return ModelNode(unit, path).LocalRotation() * Vec3(0, -1, 0);
}

// Its swing about x in degrees: positive forward, toward +z.
float Swing(PlayerUnit& unit, const std::string& path) {
  const Vec3 down = LimbDirection(unit, path);
  // Hanging straight down gives atan2(0, 1) = 0 degrees and pointing along +z gives atan2(1, 0) =
  // 90. The x part is left out, so a sideways spread does not count as swing.
  return std::atan2(down.z, -down.y) * 180.0f / 3.14159265f;
}

TEST_F(PlayerUnitTest, RunsWithArmsAndLegsSwingingOppositeAndTheBodyBobbing) {
  PlayerUnit& unit = *PlayerUnit::Create()[0];
  env.runtime.RunFrames(1);
  EXPECT_TRUE(unit.Animator().IsInState("Idle")) << "a runner stands until it is told to run";
  unit.Run();
  // The extremes start far outside any real height, so the first frame sets both of them.
  float lowest = 1e9f, highest = -1e9f, legRange = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    env.runtime.RunFrames(1);
    const float legL = Swing(unit, "Hips/LegL"), legR = Swing(unit, "Hips/LegR");
    const float armL = Swing(unit, "Hips/Chest/ArmL");
    // Near the crossing point the angles are small and their signs tell little, so the directions
    // are compared only beyond 20 degrees. The later check that legRange exceeds 35 also proves
    // that this branch was entered.
    if (std::abs(legL) > 20.0f) {
      // Two angles of opposite sign have a negative product, whichever leg is in front.
      EXPECT_LT(legL * legR, 0.0f) << "legs swing opposite, frame " << frame;
      EXPECT_LT(legL * armL, 0.0f) << "an arm swings against the leg of its side, frame " << frame;
    }
    legRange = std::max(legRange, std::abs(legL));
    lowest = std::min(lowest, unit.Axis().GetNode().LocalPosition().y);
    highest = std::max(highest, unit.Axis().GetNode().LocalPosition().y);
  }
  EXPECT_TRUE(unit.Animator().IsInState("Run"));
  EXPECT_GT(legRange, 35.0f);
  EXPECT_GT(highest - lowest, 0.06f) << "the body bobs";
  unit.Dance();
  // 12 frames are 0.2 s, a moment at which the jump must be above 0.3 and the arms raised.
  env.runtime.RunFrames(12);
  EXPECT_TRUE(unit.Animator().IsInState("Clear"));
  EXPECT_GT(unit.Axis().GetNode().LocalPosition().y, 0.3f) << "the dance jumps";
  EXPECT_GT(std::abs(Swing(unit, "Hips/Chest/ArmL")), 0.0f);
  // Reaches the limb by child index, not by name, so it depends on the order of children in the
  // runner template. Reordering them there would make this line read another node.
  const Vec3 armUp =
      unit.Axis().GetNode().Children()[0]->Children()[2]->Children()[3]->LocalRotation() * Vec3(0, -1, 0);
  // The direction has length 1, so a y above 0.8 means within about 37 degrees of straight up.
  EXPECT_GT(armUp.y, 0.8f) << "arms up";
  unit.Stop();
  env.runtime.RunFrames(2);
  EXPECT_TRUE(unit.Animator().IsInState("Idle"));
  // The exact zero shows that Idle puts the axis back and keeps nothing of the jump's height.
  EXPECT_EQ(unit.Axis().GetNode().LocalPosition(), Vec3(0.0f)) << "standing again, feet on the ground";
}

TEST_F(PlayerUnitTest, PauseFreezesTheAnimationButNotALaneChange) {
  PlayerUnit& unit = *PlayerUnit::Create()[0];
  unit.Run();
  env.runtime.RunFrames(7);
  unit.Pause(true);
  EXPECT_EQ(unit.Animator().Speed(), 0.0f);
  // The clock and the pose are recorded after the pause, so that any later advance would show up
  // as a difference.
  const float held = unit.Animator().StateTime();
  const Vec3 pose = unit.Axis().GetNode().LocalPosition();
  unit.MovePosition(Vec3(1.75f, 0, 0), false);
  // 20 frames are more than the 15 a straight move needs. The lane change moves the runner's own
  // node while the animation poses the axis below it, which lets one go on while the other stands
  // still.
  env.runtime.RunFrames(20);
  EXPECT_EQ(unit.Animator().StateTime(), held);
  EXPECT_EQ(unit.Axis().GetNode().LocalPosition(), pose);
  EXPECT_EQ(unit.GetNode().LocalPosition(), Vec3(1.75f, 0, 0));
  unit.Pause(false);
  EXPECT_EQ(unit.Animator().Speed(), 1.0f);
  env.runtime.RunFrames(1);
  EXPECT_GT(unit.Animator().StateTime(), held);
}

TEST_F(PlayerUnitTest, TheMergePathShowsTheMixAndRestoresTheColour) {
  PlayerUnit& unit = *PlayerUnit::Create()[1];
  // The mix goes to the material only: Color() must still answer Yellow, and that is what
  // RestoreColor() goes back to.
  unit.AddColor(UnitColor::Red);
  EXPECT_EQ(unit.GetMaterial()->Color(), Rgba(0, 0, 0, 1)) << "a mix of flags has no display colour";
  EXPECT_EQ(unit.Color(), UnitColor::Yellow);
  unit.RestoreColor();
  EXPECT_EQ(unit.GetMaterial()->Color(), ToColor(UnitColor::Yellow));
  unit.Show(false);
  EXPECT_FALSE(unit.IsValid);
  EXPECT_FALSE(unit.Owner().ActiveSelf());
  unit.Show(true);
  EXPECT_TRUE(unit.IsValid);
  EXPECT_TRUE(unit.Owner().ActiveSelf());
  // Run() is not called in this test, yet a runner shown again must be in the Run state one frame
  // later.
  env.runtime.RunFrames(1);
  EXPECT_TRUE(unit.Animator().IsInState("Run"));
}

TEST_F(PlayerUnitTest, ARunnerIsThrownAwayThroughARealObstacleTrigger) {
  // The score is global and outlives a test, so it is reset here for the exact check of 100
  // further down.
  GlobalVar::Score = 0;
  const PlayerUnits units = PlayerUnit::Create();
  PlayerUnit& green = *units[0];
  PlayerUnit& red = *units[2];
  green.GetNode().SetPosition(Vec3(0, 0, -10));
  red.GetNode().SetPosition(Vec3(5, 0, -10));
  // The yellow runner is moved to x = -5, clear of both blocks, so it cannot touch the one of its
  // own colour.
  units[1]->GetNode().SetPosition(Vec3(-5, 0, -10));
  // The Ref turns false once its object is destroyed, so the test can ask whether a block still
  // exists without touching a dead reference.
  Engine::Ref<Obstacle> yellow(&Obstacle::Create(UnitColor::Yellow, Vec3(0, 0, 0), Math::Identity()));
  Engine::Ref<Obstacle> redBlock(&Obstacle::Create(UnitColor::Red, Vec3(5, 0, 0), Math::Identity()));
  Engine::Testing::PhysicsClock clock(env.runtime);
  clock.RunSteps(2);
  // Both runners run into their blocks at 20 units a second.
  for (int step = 0; step < 30 && green.IsAlive; ++step) {
    for (PlayerUnit* unit : {&green, &red}) {
      if (unit->IsAlive) unit->GetNode().SetPosition(unit->GetNode().Position() + Vec3(0, 0, 0.4f));
    }
    clock.RunSteps(1);
  }
  const Vec3 lastSeen = green.GetNode().Position();
  EXPECT_FALSE(green.IsAlive);
  EXPECT_FALSE(green.Owner().ActiveSelf());
  EXPECT_TRUE(red.IsAlive) << "a runner of the block's colour smashes it";
  EXPECT_EQ(GlobalVar::Score, 100);
  EXPECT_FALSE(redBlock);
  EXPECT_TRUE(yellow) << "a block of another colour stays";
  const auto bodies = env.runtime.Graph().FindAll<DeadPlayerUnit>();
  // ASSERT stops the test here on a wrong count, before bodies[0] could read past the end.
  ASSERT_EQ(bodies.size(), 1u);
  DeadPlayerUnit& body = *bodies[0];
  EXPECT_EQ(body.Renderer().SharedMaterial(), green.GetMaterial()) << "the body shows the runner's colour";
  EXPECT_LT(Math::Distance(body.GetNode().Position(), lastSeen), 1.0f);
  // A step lasts 0.02 s (0.4 units at 20 a second), so three steps of gravity at 9.81 take about
  // 0.59 off the upward speed.
  clock.RunSteps(3);
  // The kick of one step gives the body of mass 40 5 units a second upward; three steps of
  // gravity later it is 4.41. It starts at rest otherwise: the run is the dolly's, not the runner's.
  EXPECT_NEAR(body.Body().Velocity().y, 4.41f, 0.02f) << "thrown up";
  EXPECT_NEAR(body.Body().Velocity().x, 0.0f, 0.01f);
  EXPECT_NEAR(body.Body().Velocity().z, 0.0f, 0.01f) << "left where the runner met the block";
  EXPECT_GT(Math::Length(body.Body().AngularVelocity()), 5.0f) << "tumbling";
  // A second call on a runner already thrown away must not spawn another body.
  green.ThrownAway();
  EXPECT_EQ(env.runtime.Graph().FindAll<DeadPlayerUnit>().size(), 1u) << "a runner is thrown away once";
}

// A runner template with one required field missing or wrong: the error names the file and
// the field.
struct BadTemplateCase {
  const char* name;
  // Serves twice: as the key to change in the template and as the text the error message must
  // contain.
  const char* field;
  const char* replacement;  // the field's new value; empty removes it
};
void PrintTo(const BadTemplateCase& c, std::ostream* os) { *os << c.name; }

class BadRunnerTemplate : public PlayerUnitTest, public testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadRunnerTemplate, StopsWithAnErrorNamingTheFileAndTheField) {
  const BadTemplateCase& c = GetParam();
  // Starts from the shipped template, so the one changed field is the only thing that can be wrong
  // with it.
  auto unit = nlohmann::json::parse(Testing::ReadProjectAsset("Prefabs/PlayerUnit.json"));
  for (auto& component : unit["components"]) {
    if (component["type"] != "PlayerUnit") continue;
    if (std::string(c.replacement).empty()) {
      component.erase(c.field);
    } else {
      // The replacement is JSON text, so a string value has to carry its own quotes inside the raw
      // literal.
      component[c.field] = nlohmann::json::parse(c.replacement);
    }
  }
  // Overwrites the copy the fixture made in the temporary folder; the project's asset stays as it
  // is.
  env.assets.Write("Prefabs/PlayerUnit.json", unit.dump());
  try {
    PlayerUnit::Create();
    // Reached only if Create() did not throw. FAIL() records the failure and returns from the
    // test. An exception of another type passes the catch below and fails the test as well.
    FAIL() << "the template was accepted";
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("PlayerUnit.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.field), std::string::npos) << message;
  }
  // The failed creation must not leave a runner behind in the scene.
  EXPECT_TRUE(env.runtime.Graph().FindAll<PlayerUnit>().empty());
}

// Five cases remove a required field. The other three keep it but point it at an object, a
// material or a template that cannot serve, so a check for mere presence would not be enough.
INSTANTIATE_TEST_SUITE_P(
    PlayerUnit, BadRunnerTemplate,
    testing::Values(BadTemplateCase{"NoAnimator", "_animator", ""},
                    BadTemplateCase{"AnimatorOnAnObjectWithout", "_animator", R"({"ref": "Axis"})"},
                    BadTemplateCase{"NoMaterial", "_playerMaterial", ""},
                    BadTemplateCase{"MissingMaterialFile", "_playerMaterial", R"("Materials/Nowhere")"},
                    BadTemplateCase{"NoDeadUnitTemplate", "_deadUnitTemplate", ""},
                    BadTemplateCase{"MissingDeadUnitTemplate", "_deadUnitTemplate", R"("Prefabs/Nobody")"},
                    BadTemplateCase{"NoAxis", "_axis", ""}, BadTemplateCase{"NoRigidbody", "_rigidbody", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerUnitTest, ATriggerTheControllerLacksIsReportedOnceAndIgnored) {
  auto unit = nlohmann::json::parse(Testing::ReadProjectAsset("Prefabs/PlayerUnit.json"));
  for (auto& component : unit["components"]) {
    if (component["type"] != "Animator") continue;
    auto& transitions = component["_transitions"];
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      // Without this transition the controller has no way to answer the trigger "Clear" that
      // Dance() sets.
      if (transitions[i]["trigger"] == "Clear") transitions.erase(i);
    }
  }
  env.assets.Write("Prefabs/PlayerUnit.json", unit.dump());
  PlayerUnit& runner = *PlayerUnit::Create()[0];
  runner.Run();
  env.runtime.RunFrames(2);
  // Capturing starts only now, so warnings from creation and from Run() are not counted.
  Engine::LogCapture log;
  runner.Dance();
  runner.Dance();
  env.runtime.RunFrames(2);
  // Two calls in a row and one more after some frames must together give a single warning, so the
  // report may not repeat on a later frame either.
  runner.Dance();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"Clear\""), 1);
  EXPECT_TRUE(runner.Animator().IsInState("Run"));
}

}  // namespace
}  // namespace App::GameScene::Entities
