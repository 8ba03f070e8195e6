/*
 * Checks how a stage lays out its obstacles and records the lane swaps that clear them. Stages are
 * written as templates and spawned; values come from the template or from Override, both of which
 * refuse bad ones, and Initialize then builds the course once. The course tests compare
 * Placements, one entry per obstacle, with Answer, one record per group of rows, and hand-worked
 * seeds pin the random draws exactly. Row counting and the packed swap lanes are also tested
 * alone, in tables.
 */
#include "app/game/stage/stage.h"

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/game/stage/obstacle.h"
#include "app/game/stage/stage_testing.h"
#include "app/game/track/track_testing.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "math/quat.h"

namespace App::GameScene::Entities {
namespace {

using nlohmann::json;
using Testing::ControlPoint;

// Spawn stops before Initialize, for tests of refusal and overrides; Build goes on to lay the
// course.
class StageTest : public testing::Test {
 protected:
  StageTest() { Testing::WriteCourseTemplates(env.assets); }

  // Writes "Prefabs/Stages/Stage9" and spawns it, not yet initialised.
  Stage& Spawn(const json& fields, const std::vector<ControlPoint>& points = Testing::Straight(150.0f),
               const json& runWayFields = json::object()) {
    // Create(9) finds the template by number, so the name here has to stay "Stage9".
    Testing::WriteStage(env.assets, "Stage9", points, fields, runWayFields);
    return Stage::Create(9, nullptr);
  }
  Stage& Build(const json& fields, const std::vector<ControlPoint>& points = Testing::Straight(150.0f)) {
    Stage& stage = Spawn(fields, points);
    stage.Initialize();
    return stage;
  }

  Engine::Testing::TestRuntime env;
};

// Lane colours of a group, none for a free lane.
using Lanes = std::array<std::optional<UnitColor>, 3>;
constexpr UnitColor G = UnitColor::Green, Y = UnitColor::Yellow, R = UnitColor::Red;

// Rows stand 3 apart and the end lies one spacing past the last row. A group starting at 16 with 5
// rows has them at 16, 19, 22, 25 and 28 and ends at 16 + 3 x 5 = 31.
struct Group {
  float start;
  int rows;
  Lanes lanes;
  int numSwap;
  std::uint32_t swapIndices;
  float endDistance;
};

// The gap between one group's end and the next group's start follows from the next group's swaps:
// none gives 0, one gives 20 and two give 40. In seed 49 the second group needs two swaps, so it
// starts at 28 + 40 = 68, while the last needs none and starts right at 133.
struct WorkedCase {
  int seed;
  std::vector<Group> groups;
};

class WorkedCourse : public StageTest, public testing::WithParamInterface<WorkedCase> {};

TEST_P(WorkedCourse, MatchesTheHandWorkedGroupsAndRecords) {
  const Stage& stage = Build({{"_seed", GetParam().seed}, {"_patternRatios", {1, 1, 1}}});
  ASSERT_EQ(stage.RunWay().Length(), 150.0f);
  const auto& groups = GetParam().groups;
  ASSERT_EQ(stage.Answer().size(), groups.size());
  // Walks the flat list of placements once across all groups. They are expected row by row with
  // lanes rising, so a changed order fails even when the course is the same.
  std::size_t next = 0;
  const auto& placements = stage.Placements();
  for (std::size_t j = 0; j < groups.size(); ++j) {
    const Group& g = groups[j];
    const Stage::BlockAnswer& record = stage.Answer()[j];
    EXPECT_EQ(record.NumSwap, g.numSwap) << "group " << j;
    EXPECT_EQ(record.SwapIndices, g.swapIndices) << "group " << j;
    EXPECT_EQ(record.EndDistance, g.endDistance) << "group " << j;
    for (int row = 0; row < g.rows; ++row) {
      for (int lane = 0; lane < 3; ++lane) {
        // A free lane has no placement, so it must not advance the counter.
        if (!g.lanes[static_cast<std::size_t>(lane)]) continue;
        // Stops before reading past the end when the stage made fewer obstacles than expected.
        ASSERT_LT(next, placements.size());
        const Stage::Placement& p = placements[next++];
        EXPECT_EQ(p.Distance, g.start + 3.0f * row) << "group " << j << " row " << row;
        EXPECT_EQ(p.Lane, lane) << "group " << j << " row " << row;
        EXPECT_EQ(p.Color, *g.lanes[static_cast<std::size_t>(lane)]) << "group " << j << " lane " << lane;
      }
    }
  }
  // Every placement must have been matched; surplus obstacles would show only here.
  EXPECT_EQ(next, placements.size());
  EXPECT_EQ(static_cast<std::size_t>(env.runtime.Graph().FindAll<Obstacle>().size()), placements.size());
  Testing::ExpectAnswerSolvesCourse(stage, "worked course");
}

// The records can be followed by hand. In seed 0 the lanes begin as green, yellow, red. 0x0201
// swaps lanes 1 and 2, giving green, red, yellow as in the second group; 0x0102 swaps them back
// for the third, and 0x0201 swaps them again for the last. In seed 49, 0x01000201 swaps lanes 1
// and 2 and then 0 and 1, which brings yellow to lane 2 and red to lane 0.
INSTANTIATE_TEST_SUITE_P(Stage, WorkedCourse,
                         testing::Values(WorkedCase{0,
                                                    {{16, 5, {G, std::nullopt, R}, 0, 0x00000000, 31},
                                                     {51, 6, {G, R, Y}, 1, 0x00000201, 69},
                                                     {89, 6, {G, Y, std::nullopt}, 1, 0x00000102, 107},
                                                     {127, 6, {G, std::nullopt, std::nullopt}, 1, 0x00000201, 145}}},
                                         WorkedCase{49,
                                                    {{16, 4, {std::nullopt, std::nullopt, R}, 0, 0x00000000, 28},
                                                     {68, 8, {std::nullopt, std::nullopt, Y}, 2, 0x01000201, 92},
                                                     {112, 7, {R, Y, G}, 1, 0x00000102, 133},
                                                     {133, 4, {R, Y, G}, 0, 0x00000000, 145}}}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

TEST_F(StageTest, ObstaclesStandAtTheSceneRootInTheirLanesTurnedAlongTheTrack) {
  // A banked bend, so the lane offsets and rotations are not trivial.
  const Stage& stage =
      Build({{"_seed", 0}, {"_patternRatios", {0, 0, 1}}},
            {{Vec3(0, 0, 0)}, {Vec3(0, 0, 60), Vec3(0, 0, -10)}, {Vec3(60, 5, 120), Vec3(0, 45, -18)}});
  const RunWay& runWay = stage.RunWay();
  const auto obstacles = env.runtime.Graph().FindAll<Obstacle>();
  ASSERT_EQ(obstacles.size(), stage.Placements().size());
  // Obstacles and placements are compared by index, which relies on the scene listing obstacles in
  // the order they were placed.
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const Stage::Placement& p = stage.Placements()[i];
    const Engine::Node& node = obstacles[i]->GetNode();
    // Obstacles are not children of the stage, so their poses can be compared directly as world
    // poses.
    EXPECT_EQ(node.Parent(), nullptr);
    EXPECT_EQ(obstacles[i]->Color(), p.Color);
    const PositionInfo info = runWay.GetPointAt(p.Distance);
    const Quat r = Math::LookRotation(info.Forward, info.Normal);
    EXPECT_LT(Math::Angle(node.Rotation(), r), 0.01f);
    const Vec3 right = Math::Normalize(-Math::Cross(info.Forward, info.Normal));
    // Lane 0 lies 1.75 to the right, lane 1 on the centre line and lane 2 at 1.75 x (1 - 2) =
    // -1.75, to the left. For a track along +z with +y up, this right is +x.
    const Vec3 expected = info.Position + right * (1.75f * (1 - p.Lane));
    EXPECT_NEAR(Math::Distance(node.Position(), expected), 0.0f, 1e-3f) << "lane " << p.Lane;
    EXPECT_NEAR(Math::Distance(p.Position, expected), 0.0f, 1e-3f);
  }
}

// The first row would stand at startDistance + 15 and must lie below length - 3. At length 19 and
// start 1 both come to 16, so even the first row is left out.
struct ZoneCase {
  const char* name;
  float length;
  float startDistance;
};

class EmptyZone : public StageTest, public testing::WithParamInterface<ZoneCase> {};

TEST_P(EmptyZone, MakesNoObstaclesAndNoRecords) {
  // The start distance belongs to the runway and not to the stage, so it goes in the separate
  // runway fields.
  Testing::WriteStage(env.assets, "Stage9", Testing::Straight(GetParam().length), {{"_patternRatios", {1, 1, 1}}},
                      {{"_startDistance", GetParam().startDistance}});
  Stage& stage = Stage::Create(9, nullptr);
  stage.Initialize();
  ASSERT_NEAR(stage.RunWay().Length(), GetParam().length, 1e-4f);
  EXPECT_TRUE(stage.Answer().empty());
  EXPECT_TRUE(stage.Placements().empty());
  EXPECT_TRUE(env.runtime.Graph().FindAll<Obstacle>().empty());
}

// Length - 3 at or below startDistance + 15.
INSTANTIATE_TEST_SUITE_P(Stage, EmptyZone,
                         testing::Values(ZoneCase{"EndsAtTheZone", 18.0f, 1.0f},
                                         ZoneCase{"EndsJustPastTheZone", 19.0f, 1.0f},
                                         ZoneCase{"LaterStart", 23.0f, 5.0f},
                                         ZoneCase{"ShorterThanTheZone", 10.0f, 1.0f}),
                         Engine::Testing::CaseName{});

TEST_F(StageTest, ARunwayWithTooFewPointsGivesAnEmptyCourseAndSaysWhy) {
  // Begins before Build, because the warning is raised while the stage is being built.
  Engine::LogCapture log;
  Stage& stage = Build({{"_patternRatios", {1, 1, 1}}, {"_cloudTemplates", {"Prefabs/Clouds/A"}}},
                       {{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}});
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "RunWay 'Stage9/RunWay'"), 1);
  EXPECT_TRUE(stage.Answer().empty());
  EXPECT_TRUE(stage.Placements().empty());
  EXPECT_TRUE(stage.Buildings().empty());
  EXPECT_TRUE(stage.Clouds().empty());
}

TEST_F(StageTest, AGroupNearTheEndKeepsOnlyTheRowsBeforeTheLimit) {
  // Seed 0 draws 5 rows first; from 16 the limit 26 leaves room for 16, 19, 22 and 25.
  const Stage& stage = Build({{"_seed", 0}, {"_patternRatios", {1, 0, 0}}}, Testing::Straight(29.0f));
  ASSERT_NEAR(stage.RunWay().Length() - 3.0f, 26.0f, 1e-4f);
  ASSERT_EQ(stage.Answer().size(), 1u);
  // The end follows from the four rows kept, 16 + 3 x 4 = 28, and not from the five drawn, which
  // would give 31. It may lie past the limit of 26, because only rows are held to that.
  EXPECT_EQ(stage.Answer()[0].EndDistance, 28.0f);
  std::vector<float> rows;
  // Single-lane patterns give one obstacle per row, so the placements read directly as the list of
  // rows.
  for (const auto& p : stage.Placements()) rows.push_back(p.Distance);
  EXPECT_EQ(rows, (std::vector<float>{16, 19, 22, 25}));
}

// The limit is exclusive. Five rows from 16 stand at 16, 19, 22, 25 and 28: a limit of 26 keeps
// four, and a limit of 25 keeps three because the fourth stands exactly on it.
struct RowsCase {
  const char* name;
  int n;
  float d;
  float limit;
  int expected;
};

class RowsBelowLimitTable : public testing::TestWithParam<RowsCase> {};

TEST_P(RowsBelowLimitTable, KeepsExactlyTheRowsBelowTheLimit) {
  const RowsCase& c = GetParam();
  const int rows = Stage::RowsBelowLimit(c.n, c.d, c.limit);
  EXPECT_EQ(rows, c.expected);
  float last = c.d;
  // Adds the spacing step by step, so the last row carries the rounding of a running float sum. A
  // product such as 3 x i could round differently in the borderline cases.
  for (int i = 1; i < rows; ++i) last += Stage::BlockSpacing;
  // Holds only when the first row is itself below the limit, as it is in all the cases of the
  // table.
  EXPECT_LT(last, c.limit);
}

INSTANTIATE_TEST_SUITE_P(
    Stage, RowsBelowLimitTable,
    testing::Values(RowsCase{"AllButTheLast", 5, 16, 26, 4},
                    RowsCase{"RowOnTheLimitLeftOut", 5, 16, 25, 3},  // a row exactly at the limit is left out
                    RowsCase{"LimitFarAway", 5, 16, 100, 5}, RowsCase{"OnlyTheFirst", 8, 16, 16.5f, 1},
                    RowsCase{"JustPastTheLimit", 3, 16, 25.0001f, 3},
                    // Counting by the shortfall, n - trunc((limit - (d + 3n)) / -3), rounds here: it
                    // keeps a second row standing exactly on the limit (16.002924 + 3 == 19.002924) ...
                    RowsCase{"SecondRowOnTheLimit", 6, 16.002924f, 19.002924f, 1},
                    // ... and drops one that is below it (16.0007305 + 3 < 19.0007324).
                    RowsCase{"SecondRowJustBelow", 6, 16.0007305f, 19.0007324f, 2}),
    Engine::Testing::CaseName{});

struct PatternCase {
  const char* name;
  std::vector<int> ratios;
  int lanesPerRow;
};

class PatternRatios : public StageTest, public testing::WithParamInterface<PatternCase> {};

TEST_P(PatternRatios, ChooseOnlyThePatternsWithWeight) {
  // Several seeds are tried, because a pattern of zero weight could stay unseen in a single course
  // by luck.
  for (int seed : {0, 7, 49, 123}) {
    Engine::Testing::TestRuntime local;
    Testing::WriteCourseTemplates(local.assets);
    Testing::WriteStage(local.assets, "Stage9", Testing::Straight(600.0f),
                        {{"_seed", seed}, {"_patternRatios", GetParam().ratios}});
    Stage& stage = Stage::Create(9, nullptr);
    stage.Initialize();
    // Without any group the loops below would have nothing to check and would pass.
    ASSERT_FALSE(stage.Answer().empty());
    // The distance serves as an exact float key. This works because obstacles of one row carry the
    // identical value.
    std::map<float, int> perRow;
    for (const auto& p : stage.Placements()) ++perRow[p.Distance];
    for (const auto& [distance, count] : perRow)
      EXPECT_EQ(count, GetParam().lanesPerRow) << "seed " << seed << " at " << distance;
    Testing::ExpectAnswerSolvesCourse(stage, fmt::format("seed {}", seed));
  }
}

INSTANTIATE_TEST_SUITE_P(Stage, PatternRatios,
                         testing::Values(PatternCase{"OnlySingles", {1, 0, 0}, 1},
                                         PatternCase{"OnlyPairs", {0, 1, 0}, 2},
                                         PatternCase{"OnlyFullRows", {0, 0, 1}, 3},
                                         // weights past the third choose full rows as well
                                         PatternCase{"WeightPastTheThird", {0, 0, 0, 4}, 3}),
                         Engine::Testing::CaseName{});

TEST_F(StageTest, AnswersSolveTheirCoursesAcrossSeedsAndSpans) {
  for (int seed = 0; seed < 40; ++seed) {
    Engine::Testing::TestRuntime local;
    Testing::WriteCourseTemplates(local.assets);
    Testing::WriteStage(local.assets, "Stage9", Testing::Straight(400.0f),
                        {{"_seed", seed},
                         {"_patternRatios", {3, 2, 1}},
                         {"_spanForSwap1Block", seed % 7},
                         {"_spanForSwap2Blocks", 11.5}});
    Stage& stage = Stage::Create(9, nullptr);
    stage.Initialize();
    Testing::ExpectAnswerSolvesCourse(stage, fmt::format("seed {}", seed));
    // The comparison is strict: a row exactly 3 before the end is already too far.
    for (const auto& p : stage.Placements()) EXPECT_LT(p.Distance, stage.RunWay().Length() - 3.0f);
  }
}

// The byte read is 2 x times + index, counted from the lowest. In 0x02010100 the second swap's
// second lane is byte 2 x 1 + 1 = 3, the topmost, which holds 2.
struct SwapIndexCase {
  const char* name;
  std::uint32_t indices;
  int times;
  int index;
  std::uint32_t expected;
};

class SwapIndexTable : public testing::TestWithParam<SwapIndexCase> {};

TEST_P(SwapIndexTable, ReadsOneLanePerByte) {
  Stage::BlockAnswer record;
  record.SwapIndices = GetParam().indices;
  EXPECT_EQ(record.GetSwapIndex(GetParam().times, GetParam().index), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Stage, SwapIndexTable,
                         testing::Values(SwapIndexCase{"SecondSwapSecondLane", 0x02010100, 1, 1, 2},
                                         SwapIndexCase{"SecondSwapFirstLane", 0x02010100, 1, 0, 1},
                                         SwapIndexCase{"FirstSwapSecondLane", 0x02010100, 0, 1, 1},
                                         SwapIndexCase{"FirstSwapFirstLane", 0x02010100, 0, 0, 0},
                                         SwapIndexCase{"LowByteFirstLane", 0x00000102, 0, 0, 2},
                                         SwapIndexCase{"LowByteSecondLane", 0x00000102, 0, 1, 1}),
                         Engine::Testing::CaseName{});

TEST(StageBlockAnswer, MakeIndicesPacksFourLanes) {
  // The first argument goes into the lowest byte, so the lanes appear from right to left in the
  // hexadecimal number.
  EXPECT_EQ(Stage::BlockAnswer::MakeIndices(0, 1, 1, 2), 0x02010100u);
  EXPECT_EQ(Stage::BlockAnswer::MakeIndices(1, 2, 0, 1), 0x01000201u);
}

struct BadStageCase {
  const char* name;
  json fields;
  const char* field;
  const char* complaint;
};

class BadStageTemplate : public StageTest, public testing::WithParamInterface<BadStageCase> {};

TEST_P(BadStageTemplate, IsRefusedNamingTheTemplateAndTheField) {
  try {
    // Only spawned, since bad values have to be caught while the template is read and before
    // anything is built.
    Spawn(GetParam().fields);
    FAIL() << "accepted " << GetParam().fields.dump();
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Stage9.json"), std::string::npos) << message;
    EXPECT_NE(message.find(fmt::format("field '{}'", GetParam().field)), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
  }
  // A refused template must leave nothing behind in the scene.
  EXPECT_EQ(env.runtime.Graph().FindByName("Stage9"), nullptr);
}

// An empty list and all zeros share a complaint, as neither leaves anything to draw from. The
// overflow case adds 1 to the largest 32-bit int, so the sum no longer fits although each weight
// does. The lowest seed has no positive 32-bit counterpart, so dropping the sign could not rescue
// it.
INSTANTIATE_TEST_SUITE_P(
    Stage, BadStageTemplate,
    testing::Values(
        BadStageCase{"NoPatternRatios", json::object(), "_patternRatios", "required"},
        BadStageCase{
            "NegativeWeight", {{"_patternRatios", {1, -2, 1}}}, "_patternRatios", "negative weight (-2 at index 1)"},
        BadStageCase{"AllWeightsZero", {{"_patternRatios", {0, 0, 0}}}, "_patternRatios", "no positive weight"},
        BadStageCase{"NoWeights", {{"_patternRatios", json::array()}}, "_patternRatios", "no positive weight"},
        BadStageCase{
            "WeightsOverflow", {{"_patternRatios", {2147483647, 1}}}, "_patternRatios", "adds up to more than"},
        BadStageCase{"NegativeSpan1",
                     {{"_patternRatios", {1, 1, 1}}, {"_spanForSwap1Block", -1}},
                     "_spanForSwap1Block",
                     "zero or more"},
        BadStageCase{"NegativeSpan2",
                     {{"_patternRatios", {1, 1, 1}}, {"_spanForSwap2Blocks", -40}},
                     "_spanForSwap2Blocks",
                     "zero or more"},
        BadStageCase{"NegativeSeed", {{"_patternRatios", {1, 1, 1}}, {"_seed", -1}}, "_seed", "0 or more"},
        BadStageCase{"LowestSeed", {{"_patternRatios", {1, 1, 1}}, {"_seed", -2147483648}}, "_seed", "0 or more"},
        BadStageCase{"NoRunWay", {{"_patternRatios", {1, 1, 1}}, {"_runWay", nullptr}}, "_runWay", "runway"},
        BadStageCase{"MissingCloudTemplate",
                     {{"_patternRatios", {1, 1, 1}}, {"_cloudTemplates", {"Prefabs/Clouds/Nope"}}},
                     "_cloudTemplates",
                     "does not exist"}),
    Engine::Testing::CaseName{});

TEST_F(StageTest, OverridesReplaceTemplateValuesBeforeInitialize) {
  Stage& overridden = Spawn({{"_seed", 3}, {"_patternRatios", {5, 0, 0}}});
  // The values are seed, weights and the spans for one and two swaps; an empty optional leaves its
  // field as it was. The template's seed 3 and singles-only weights would give another course, so
  // the results below show that the replacements took effect.
  overridden.Override({49, std::vector<int>{1, 1, 1}, 20.0f, 40.0f});
  EXPECT_EQ(overridden.Seed(), 49);
  overridden.Initialize();
  // The seed-49 worked course.
  ASSERT_EQ(overridden.Answer().size(), 4u);
  // The two swaps of the second group: lanes 1 and 2, then lanes 0 and 1.
  EXPECT_EQ(overridden.Answer()[1].SwapIndices, 0x01000201u);
  EXPECT_EQ(overridden.Answer()[3].EndDistance, 145.0f);
  constexpr const char* Message = "misuse of Stage::Override: stage 'Stage9': overrides must come before Initialize";
  // Where misuse aborts the process, the call has to run in a death test, which keeps the abort in
  // a child process. Elsewhere it is logged and the stage goes on with its values.
  if constexpr (Engine::MisuseAborts) {
    EXPECT_DEATH(overridden.Override({1, std::nullopt, std::nullopt, std::nullopt}), Message);
  } else {
    Engine::LogCapture log;
    overridden.Override({1, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(log.Contains(Message));
    EXPECT_EQ(overridden.Seed(), 49) << "a late override changes nothing";
  }
}

// Several cases put valid values ahead of the bad one, such as seed 7 before a negative weight.
// Applying fields one at a time would already have changed the seed when the bad one is found, so
// all must be checked first.
struct BadOverrideCase {
  const char* name;
  Stage::Overrides overrides;
  const char* field;
};

class BadOverride : public StageTest, public testing::WithParamInterface<BadOverrideCase> {};

TEST_P(BadOverride, IsRefusedNamingTheFieldAndChangesNothing) {
  Stage& stage = Spawn({{"_seed", 3}, {"_patternRatios", {1, 2, 3}}, {"_spanForSwap1Block", 25}});
  try {
    stage.Override(GetParam().overrides);
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(fmt::format("field '{}'", GetParam().field)), std::string::npos) << e.what();
  }
  EXPECT_EQ(stage.Seed(), 3);
  EXPECT_EQ(stage.PatternRatios(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(stage.SpanForSwap1Block(), 25.0f);
  // Neither the fields written here nor the override leaves a valid value for this span, so 40 is
  // what the stage has without one.
  EXPECT_EQ(stage.SpanForSwap2Blocks(), 40.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Stage, BadOverride,
    testing::Values(BadOverrideCase{"NegativeSeed", {-7, std::nullopt, std::nullopt, std::nullopt}, "_seed"},
                    BadOverrideCase{"NegativeWeight",
                                    {7, std::vector<int>{1, -1, 0}, std::nullopt, std::nullopt},
                                    "_patternRatios"},
                    BadOverrideCase{"NoWeights", {7, std::vector<int>{}, std::nullopt, std::nullopt}, "_patternRatios"},
                    BadOverrideCase{"NegativeSpan1", {7, std::nullopt, -3.0f, std::nullopt}, "_spanForSwap1Block"},
                    BadOverrideCase{"InfiniteSpan2",
                                    {7, std::nullopt, 10.0f, std::numeric_limits<float>::infinity()},
                                    "_spanForSwap2Blocks"}),
    Engine::Testing::CaseName{});

TEST_F(StageTest, CreateSpawnsTheNumberedTemplateUnderTheRootKeepingItsLocalPose) {
  Testing::WriteStage(env.assets, "Stage12", Testing::Straight(60.0f), {{"_patternRatios", {1}}});
  Engine::SceneObject& root = Engine::World::Create("Root");
  // The root is moved off the origin so that keeping the local pose differs from keeping the world
  // pose: a local position of 0 places the stage at x = 100.
  root.GetNode().SetPosition(Vec3(100, 0, 0));
  Stage& stage = Stage::Create(12, &root.GetNode());
  EXPECT_EQ(stage.Owner().Name(), "Stage12");
  EXPECT_EQ(stage.GetNode().Parent(), &root.GetNode());
  EXPECT_EQ(stage.GetNode().LocalPosition(), Vec3(0.0f));
  // No template was written for 13, so the load itself fails. Stage 14 below does load but lacks
  // the component, which is a separate check with its own message.
  EXPECT_THROW(Stage::Create(13, &root.GetNode()), Engine::AssetError);
  env.assets.Write("Prefabs/Stages/Stage14.json", R"({"name": "Stage14"})");
  try {
    Stage::Create(14, &root.GetNode());
    FAIL() << "a template without a Stage component was accepted";
  } catch (const Engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Stage14.json: the template's root has no Stage component"), std::string::npos)
        << e.what();
  }
  // Runs a frame before the lookup, so an object whose destruction waits for the frame is gone by
  // then.
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.Graph().FindByName("Stage14"), nullptr);
}

TEST_F(StageTest, InitializeBuildsOnce) {
  Stage& stage = Build({{"_patternRatios", {1, 1, 1}}});
  const std::size_t obstacles = env.runtime.Graph().FindAll<Obstacle>().size();
  // Starts after the first build, so the count covers only the warning of the second Initialize.
  Engine::LogCapture log;
  stage.Initialize();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "already initialised"), 1);
  // The repeated call has to leave the course as it is; building again would add a second set of
  // obstacles on top of the first.
  EXPECT_EQ(env.runtime.Graph().FindAll<Obstacle>().size(), obstacles);
}

}  // namespace
}  // namespace App::GameScene::Entities
