// The project's own stages and course templates, built from the real assets.
#include <cmath>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/game/stage/building.h"
#include "app/game/stage/garbage.h"
#include "app/game/stage/obstacle.h"
#include "app/game/stage/stage.h"
#include "app/game/stage/stage_testing.h"
#include "app/game/values/global_var.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Entities {
namespace {

constexpr float Degrees = 180.0f / 3.14159265f;

// The parameter is the stage number. Each test has a fixture of its own, so every stage is built
// in a fresh runtime on the project's assets.
class StageContent : public testing::TestWithParam<int> {
 protected:
  // Initialize lays out the course and scenery, so the tests go through here before they read any
  // of it. The null parent puts the stage at the scene root.
  Stage& Build() {
    Stage& stage = Stage::Create(GetParam(), nullptr);
    stage.Initialize();
    return stage;
  }
  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
};

TEST_P(StageContent, BuildsAClearableCourse) {
  const Stage& stage = Build();
  // The lower bound keeps an empty or tiny course from counting as clearable.
  EXPECT_GE(stage.Answer().size(), 5u);
  Testing::ExpectAnswerSolvesCourse(stage, fmt::format("stage {}", GetParam()));
  EXPECT_FALSE(stage.Clouds().empty());
  EXPECT_FALSE(stage.Buildings().empty());
  EXPECT_NE(stage.ColorConfig(), nullptr);
  // The progression test below reads the weights at indices 0 to 2, so each stage has to supply
  // all three.
  EXPECT_EQ(stage.PatternRatios().size(), 3u);
}

TEST_P(StageContent, RunwayStartsStraightAlongZAtTheOriginAndBanksAtMostTwentyDegrees) {
  const Stage& stage = Build();
  const RunWay& runWay = stage.RunWay();
  const Engine::Node& node = runWay.GetNode();
  EXPECT_EQ(node.Position(), Vec3(0.0f));
  EXPECT_LT(Math::Angle(node.Rotation(), Math::Identity()), 1e-4f);
  EXPECT_EQ(node.LossyScale(), Vec3(1.0f));
  EXPECT_EQ(runWay.Owner().Layer(), Engine::Layers::RunWaySurface);
  std::size_t points = 0;
  for (const Engine::Node* child : node.Children()) points += child->Owner().GetComponent<RunWayPath>() ? 1 : 0;
  EXPECT_EQ(points % 2, 1u) << "an odd number of control points";
  // Distances has one entry for every two points after the first: 7 points give 7 / 2 = 3 entries
  // in integer division.
  EXPECT_EQ(runWay.Distances().size(), points / 2);
  for (float d = 0.0f; d <= runWay.Distances()[0]; d += 1.0f) {
    const PositionInfo info = runWay.GetPointAt(d);
    EXPECT_NEAR(Math::Distance(Math::Normalize(info.Forward), Vec3(0, 0, 1)), 0.0f, 1e-5f) << d;
    EXPECT_NEAR(Math::Distance(Math::Normalize(info.Normal), Vec3(0, 1, 0)), 0.0f, 1e-5f) << d;
  }
  float steepestBank = 0.0f;
  for (float d = 0.0f; d <= runWay.Length(); d += 2.0f) {
    const PositionInfo info = runWay.GetPointAt(d);
    // The cross product points sideways across the track. For a unit vector its y is the sine of
    // the bank, so 0.342 means about 20 degrees; the absolute value below treats left and right
    // banks alike.
    const Vec3 side = Math::Normalize(Math::Cross(info.Forward, info.Normal));
    steepestBank = std::max(steepestBank, std::asin(std::abs(side.y)) * Degrees);
  }
  // The upper bound leaves half a degree of slack over twenty, and the lower one fails a course
  // whose turns are nearly flat.
  EXPECT_LE(steepestBank, 20.5f);
  EXPECT_GE(steepestBank, 8.0f) << "the turns are banked";
}

TEST_P(StageContent, BuildingsStandClearOfTheTrack) {
  const Stage& stage = Build();
  const RunWay& runWay = stage.RunWay();
  std::vector<Vec3> track;
  // Sampling begins 20 before the start, because a building beside distance 0 also reaches behind
  // it.
  for (float d = -20.0f; d <= runWay.Length(); d += 2.0f) track.push_back(runWay.GetPointAt(d).Position);
  // A 10 x 10 footprint reaches 7.1 from its axis; the track is 3 to each side of its line.
  const float clearance = 7.1f + 3.0f + 2.0f;
  for (const auto& building : stage.Buildings()) {
    const Vec3 foot = building->GetNode().Position();
    // With 12 to a floor, seven floors on a foot at -90 give -90 + 84 + 3 = -3.
    const float top = foot.y + Building::FloorHeight * static_cast<float>(building->NumFloors()) + 3.0f;
    for (const Vec3& p : track) {
      // Track passing more than 2 above the roof cannot touch the building, so nearness in plan
      // does not matter there. With a top of -3, a track point at height 0 is skipped.
      if (p.y - 2.0f > top) continue;
      EXPECT_GT(std::hypot(p.x - foot.x, p.z - foot.z), clearance)
          << "building at " << foot.x << ", " << foot.z << " near the track at " << p.x << ", " << p.z;
    }
  }
}

// Range leaves out its end, so this runs stages 1 to 7, the same ones as the progression test.
INSTANTIATE_TEST_SUITE_P(Stages, StageContent, testing::Range(1, 8),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

// Built one after another: lengths and difficulty rise through the game.
TEST(StageContentProgression, StagesGrowLongerAndHarder) {
  std::vector<float> lengths;
  std::vector<double> fullShare, singleShare;
  std::vector<float> spans;
  std::set<std::string> fogs;
  for (int n = 1; n <= 7; ++n) {
    // Each stage gets its own runtime, which ends with the iteration. Only copied numbers and text
    // may therefore be kept for the comparisons below.
    Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
    Stage& stage = Stage::Create(n, nullptr);
    stage.Initialize();
    lengths.push_back(stage.RunWay().Length());
    const auto& r = stage.PatternRatios();
    // Weights are compared as shares, since their sums may differ between stages: {3, 2, 1} gives
    // singles 3 / 6 = 0.5 and full rows 1 / 6.
    const double sum = r[0] + r[1] + r[2];
    singleShare.push_back(r[0] / sum);
    fullShare.push_back(r[2] / sum);
    spans.push_back(stage.SpanForSwap1Block());
    const Rgba fog = stage.ColorConfig()->FogColor;
    // Text gives the colour an ordering for the set, and fogs that agree to three decimals count
    // as the same mood.
    fogs.insert(fmt::format("{:.3f} {:.3f} {:.3f}", fog.r, fog.g, fog.b));
  }
  EXPECT_GE(lengths.front(), 280.0f);
  EXPECT_LE(lengths.front(), 350.0f);
  EXPECT_GE(lengths.back(), 950.0f);
  EXPECT_LE(lengths.back(), 1100.0f);
  for (std::size_t i = 1; i < lengths.size(); ++i) {
    // Lengths must rise strictly, while the shares and the span may stay level from one stage to
    // the next.
    EXPECT_GT(lengths[i], lengths[i - 1]) << "stage " << i + 1;
    EXPECT_GE(fullShare[i], fullShare[i - 1]) << "stage " << i + 1;
    EXPECT_LE(singleShare[i], singleShare[i - 1]) << "stage " << i + 1;
    EXPECT_LE(spans[i], spans[i - 1]) << "stage " << i + 1;
  }
  EXPECT_EQ(fogs.size(), 7u) << "each stage has a mood of its own";
}

TEST(CourseTemplates, ObstaclesCarryTheColourOfTheirPathAMeshOfTheirOwnAndATrigger) {
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  std::set<const Engine::Mesh*> meshes;
  for (UnitColor color : {UnitColor::Red, UnitColor::Yellow, UnitColor::Green}) {
    Obstacle& obstacle = Obstacle::Create(color, Vec3(0.0f), Math::Identity());
    EXPECT_EQ(obstacle.Color(), color);
    // Collected by address, so a mesh shared by two colours would leave fewer than three entries.
    meshes.insert(obstacle.GetComponent<Engine::MeshFilter>()->Mesh().get());
    const auto* trigger = obstacle.GetComponent<Engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(trigger->Size(), Vec3(1.4f, 1.6f, 0.6f));
    // Half the height of 1.6, which makes the trigger stand on the obstacle's origin just as the
    // visible block does.
    EXPECT_EQ(trigger->Center(), Vec3(0, 0.8f, 0));
  }
  EXPECT_EQ(meshes.size(), 3u);
}

TEST(CourseTemplates, TheBurstHasEightToTwelveFragmentsOfModestMass) {
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  Garbage& garbage = *Engine::Templates::Instantiate("Prefabs/Effects/Garbage").GetComponent<Garbage>();
  const auto bodies = garbage.Owner().GetComponentsInChildren<Engine::Rigidbody>();
  EXPECT_GE(bodies.size(), 8u);
  EXPECT_LE(bodies.size(), 12u);
  for (const auto* body : bodies) {
    // The largest push, 500 N for one 0.02 s step, then moves a fragment 3 to 7 units a second.
    EXPECT_GE(body->Mass(), 1.0f);
    EXPECT_LE(body->Mass(), 2.0f);
  }
}

}  // namespace
}  // namespace App::GameScene::Entities
