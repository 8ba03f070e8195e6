/*
 * Checks the runway's measuring, sampling, start pose and refusals on tracks written as JSON
 * templates into a test runtime's assets folder. A test describes its control points, spawns the
 * template, then calls ComputeLength when it needs samples only, or Create when the built objects
 * or the log matter; sampling relies on that measuring step having run. Expected values come from
 * an independent quadratic or from chains simple enough to work out by hand. Tables of cases cover
 * segment boundaries and both extrapolated ends. Tests that need several tracks open a further
 * local runtime for each, so that every template starts from its own folder.
 */
#include "app/game/track/run_way.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/game/track/track_testing.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/case_name.h"
#include "math/quat.h"

namespace App::GameScene::Entities {
namespace {

using Testing::ControlPoint;

// The quadratic through three control points, written out rather than by interpolation.
Vec3 Quadratic(const Vec3& p0, const Vec3& p1, const Vec3& p2, float t) {
  // The weights u², 2ut and t² sum to 1 for any t, so the same formula also serves t outside 0..1,
  // where the runway extrapolates. At t = 0.5 they are 0.25, 0.5 and 0.25.
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

// The up vector a control point should report: its local y axis turned by the template's rotation.
// The track's root is not rotated in these templates, so local and world rotation agree.
Vec3 Up(const ControlPoint& p) { return Math::Euler(p.euler) * Vec3(0, 1, 0); }

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  // Each component is checked without stopping, so one failure shows every axis that is off. A
  // tolerance of 0 demands equal values.
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class RunWayTest : public testing::Test {
 protected:
  // Gives back a runway that has read its fields but is not measured yet. The object lives in the
  // scene of the fixture's runtime, so the reference holds only while the test runs. Invalid
  // fields make this call throw, before any measuring.
  RunWay& Spawn(const std::vector<ControlPoint>& points, const nlohmann::json& extra = nlohmann::json::object()) {
    Testing::WriteTrack(env.assets, points, extra);
    return *Engine::Templates::Instantiate("Prefabs/Track").GetComponent<RunWay>();
  }
  // Measures without building meshes or the goal floor, which is all that GetPointAt and
  // GetStartPoint need.
  RunWay& Measured(const std::vector<ControlPoint>& points) {
    RunWay& runWay = Spawn(points);
    runWay.ComputeLength();
    return runWay;
  }

  Engine::Testing::TestRuntime env;
};

// A curved, climbing, banked chain of two segments.
const std::vector<ControlPoint> Curved = {
    {Vec3(0, 0, 0)},
    {Vec3(0, 0, 10), Vec3(0, 0, -10)},
    {Vec3(5, 1, 20), Vec3(-3, 20, -20)},
    {Vec3(10, 2, 30), Vec3(0, 30, -10)},
    {Vec3(20, 2, 35), Vec3(0, 60, 0)},
};

// One sample of the curved chain. The distance and the expected parameter are functions of the
// measured segment lengths, because those lengths are known only once the track has been measured.
struct SampleCase {
  const char* name;
  std::function<float(const std::vector<float>&)> distance;
  std::size_t segment;
  std::function<float(const std::vector<float>&)> parameter;
};

class SamplingTable : public RunWayTest, public testing::WithParamInterface<SampleCase> {};

// The expected parameter is the share of the segment's measured length already covered, not a true
// arc-length parameter: 3 units into segment 1 means t = 3 / d[1].
TEST_P(SamplingTable, EvaluatesTheSegmentAtTheDistancesShareOfIt) {
  const RunWay& runWay = Measured(Curved);
  const auto& lengths = runWay.Distances();
  // Fatal on purpose: the cases index d[0] and d[1], which must exist.
  ASSERT_EQ(lengths.size(), 2u);
  const float t = GetParam().parameter(lengths);
  const std::size_t k = GetParam().segment;
  // Neighbouring segments share a control point, so segment k starts at point 2k: segment 0 uses
  // points 0, 1, 2 and segment 1 uses 2, 3, 4.
  const ControlPoint& a = Curved[2 * k];
  const ControlPoint& b = Curved[2 * k + 1];
  const ControlPoint& c = Curved[2 * k + 2];
  const PositionInfo info = runWay.GetPointAt(GetParam().distance(lengths));
  ExpectNear(info.Position, Quadratic(a.position, b.position, c.position, t), 1e-3f, "position");
  // Forward is half the curve's derivative; Normal the same quadratic over the up vectors.
  ExpectNear(info.Forward, (b.position - a.position) * (1 - t) + (c.position - b.position) * t, 1e-3f, "forward");
  // The blended normal is compared as it comes, without normalising: between differently tilted
  // points the quadratic over unit vectors is usually shorter than 1.
  ExpectNear(info.Normal, Quadratic(Up(a), Up(b), Up(c), t), 1e-4f, "normal");
}

// Past the goal the parameter grows above 1 and before the start it falls below 0, each scaled by
// the length of the segment being extended: 7.5 units beyond the goal give 1 + 7.5 / d[1].
INSTANTIATE_TEST_SUITE_P(
    RunWay, SamplingTable,
    testing::Values(SampleCase{"Start", [](auto&) { return 0.0f; }, 0, [](auto&) { return 0.0f; }},
                    SampleCase{"InsideFirst", [](auto&) { return 5.0f; }, 0, [](auto& d) { return 5.0f / d[0]; }},
                    // exactly at the boundary: the end of segment 0, not the start of segment 1
                    SampleCase{"Boundary", [](auto& d) { return d[0]; }, 0, [](auto&) { return 1.0f; }},
                    SampleCase{"InsideSecond", [](auto& d) { return d[0] + 3.0f; }, 1,
                               [](auto& d) { return 3.0f / d[1]; }},
                    SampleCase{"Goal", [](auto& d) { return d[0] + d[1]; }, 1, [](auto&) { return 1.0f; }},
                    SampleCase{"PastGoal", [](auto& d) { return d[0] + d[1] + 7.5f; }, 1,
                               [](auto& d) { return 1.0f + 7.5f / d[1]; }},
                    SampleCase{"BeforeStart", [](auto&) { return -20.0f; }, 0, [](auto& d) { return -20.0f / d[0]; }}),
    Engine::Testing::CaseName{});

// Chords cut the corners of a bend, so their sum must stay below the true arc, while 20 of them
// come close enough to lose less than a thousandth.
TEST_F(RunWayTest, MeasuresEachSegmentAsATwentyChordPolylineJustShortOfTheArc) {
  // A quarter-like bend whose arc length has a closed form.
  const RunWay& runWay = Measured({{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(10, 0, 10)}});
  ASSERT_EQ(runWay.Distances().size(), 1u);
  // With a single segment the total is that segment's length, with no rounding from a sum, so
  // exact equality holds.
  EXPECT_EQ(runWay.Length(), runWay.Distances()[0]);
  // Arc of B(t) = (10 t^2, 0, 20 t - 10 t^2): speed 20 sqrt(t^2 + (1 - t)^2).
  const double arc = 10.0 + 5.0 * std::sqrt(2.0) * std::asinh(1.0);
  // The arc is about 16.232 units, which puts the accepted lengths between roughly 16.216 and
  // 16.232.
  EXPECT_LT(runWay.Length(), arc);
  EXPECT_GT(runWay.Length(), arc * 0.999);
}

// The second triple would be points 2, 3 and 4. With four points, index 4 does not exist, so point
// 3 must add nothing to the length.
TEST_F(RunWayTest, AFourthPointMakesNoSecondSegment) {
  const float three = Measured({{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(10, 0, 10)}}).Length();
  // A second runtime gives the four-point track its own assets folder; the three-point length has
  // already been copied out as a plain float.
  Engine::Testing::TestRuntime other;
  Testing::WriteTrack(other.assets, {{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(10, 0, 10)}, {Vec3(50, 0, 50)}});
  RunWay& four = *Engine::Templates::Instantiate("Prefabs/Track").GetComponent<RunWay>();
  four.ComputeLength();
  EXPECT_EQ(four.Distances().size(), 1u);
  // Exact, since both tracks measure the same first three points in the same way.
  EXPECT_EQ(four.Length(), three);
}

TEST_F(RunWayTest, OnAStraightEvenChainTheDistanceIsTheDistanceFromTheStart) {
  const RunWay& runWay = Measured(Testing::Straight(150.0f));
  ASSERT_EQ(runWay.Length(), 150.0f);
  for (float x : {0.0f, 1.0f, 37.5f, 75.0f, 149.9f, 150.0f}) {
    const PositionInfo info = runWay.GetPointAt(x);
    EXPECT_NEAR(info.Position.z, x, 1e-4f) << x;
    EXPECT_FLOAT_EQ(info.Position.x, 0.0f);
    // Both halves of the chain span 75 units, so the blend of the two differences is 75 at every
    // parameter. Forward is therefore not a unit vector.
    ExpectNear(info.Forward, Vec3(0, 0, 75), 1e-4f, "forward is half the chord");
  }
}

// Samples follow the track as it was measured: moving or removing a control point afterwards
// changes no answer (and a removed one cannot be reached through a dead reference), until the
// track is measured again.
TEST_F(RunWayTest, SamplesFollowTheTrackAsMeasured) {
  RunWay& runWay = Measured(Curved);
  // Covers both segments, the boundary between them and the extrapolation at either end, so that a
  // sample still reading a live control point would show up somewhere.
  const std::vector<float> at = {
      -5.0f, 0.0f, 7.0f, runWay.Distances()[0], runWay.Length() - 1.0f, runWay.Length() + 4.0f};
  std::vector<PositionInfo> before;
  for (float d : at) before.push_back(runWay.GetPointAt(d));
  // P1 is the handle of segment 0 and P4 the last point of segment 1, so both segments have a
  // control point disturbed.
  Engine::SceneObject* p1 = env.runtime.Graph().FindByName("P1");
  Engine::SceneObject* p4 = env.runtime.Graph().FindByName("P4");
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(p4, nullptr);
  p1->GetNode().SetLocalPosition(p1->GetNode().LocalPosition() + Vec3(3, 1, 0));
  Engine::World::Destroy(*p4);
  // Flushing here makes sure the destroyed point is gone before the samples below are taken.
  env.runtime.Graph().FlushDestroyed();
  for (std::size_t i = 0; i < at.size(); ++i) {
    const PositionInfo now = runWay.GetPointAt(at[i]);
    // Compared exactly, not within a tolerance: unchanged segment data and the same distance must
    // give the same floats.
    EXPECT_EQ(now.Position, before[i].Position) << at[i];
    EXPECT_EQ(now.Forward, before[i].Forward) << at[i];
    EXPECT_EQ(now.Normal, before[i].Normal) << at[i];
  }
}

TEST_F(RunWayTest, MeasuringAgainTakesTheControlPointsAsTheyStandNow) {
  RunWay& runWay = Measured(Curved);
  const PositionInfo before = runWay.GetPointAt(7.0f);
  Engine::SceneObject* p1 = env.runtime.Graph().FindByName("P1");
  ASSERT_NE(p1, nullptr);
  p1->GetNode().SetLocalPosition(p1->GetNode().LocalPosition() + Vec3(3, 1, 0));
  runWay.ComputeLength();
  // Distance 7 lies about a third of the way through segment 0, where the handle has a weight near
  // 0.45. Moving it by (3, 1, 0), about 3.16 units, shifts the sample by roughly 1.4, far above
  // the bound.
  EXPECT_GT(Math::Distance(runWay.GetPointAt(7.0f).Position, before.Position), 0.1f);
}

TEST_F(RunWayTest, OnALongWindingChainEverySampleFindsTheSegmentTheTableWalkFinds) {
  // 120 segments; at each boundary and inside each segment the sample is that of the walk
  // down the table: boundaries stay in the earlier segment.
  std::vector<ControlPoint> points;
  // 241 points make (241 - 1) / 2 = 120 segments. They stand 12.5 units apart in z, up to z =
  // 3000, and swing 30 units to either side.
  for (int i = 0; i <= 240; ++i) {
    const float z = 12.5f * static_cast<float>(i);
    points.push_back({Vec3(30.0f * std::sin(z / 150.0f), 0.0f, z)});
  }
  const RunWay& runWay = Measured(points);
  const auto& d = runWay.Distances();
  ASSERT_EQ(d.size(), 120u);
  // Running sum of the lengths before segment k, kept in float like the runway's own table.
  float start = 0.0f;
  for (std::size_t k = 0; k < d.size(); ++k) {
    const ControlPoint& a = points[2 * k];
    const ControlPoint& b = points[2 * k + 1];
    const ControlPoint& c = points[2 * k + 2];
    // 0.3 lands inside the segment and 1.0 on its end. The share is also the expected parameter,
    // because a parameter is the distance into the segment divided by its length.
    for (float share : {0.3f, 1.0f}) {
      const PositionInfo info = runWay.GetPointAt(start + d[k] * share);
      const std::string what = fmt::format("segment {} at {}", k, share);
      // The distances grow past 2048, where neighbouring floats are about 0.00024 apart. That
      // rounding reaches the sample, hence a wider tolerance than on the short chain.
      ExpectNear(info.Position, Quadratic(a.position, b.position, c.position, share), 2e-3f, what);
      ExpectNear(info.Forward, (b.position - a.position) * (1 - share) + (c.position - b.position) * share, 1e-3f,
                 what);
    }
    start += d[k];
  }
}

TEST_F(RunWayTest, ADistanceJustBelowLengthThatOutrunsTheTableIsServedByTheLastSegment) {
  // Straight segments of uneven spans; rounding makes some distances a hair below Length
  // larger than the table's sum, so an unbounded walk would step past the last entry.
  for (int variant = 0; variant < 60; ++variant) {
    // Each variant adds a segment and shifts the spans, to give the rounding of the sums many
    // different chances to go the wrong way.
    std::vector<ControlPoint> points{{Vec3(0.0f)}};
    float z = 0.0f;
    for (int k = 0; k < 9 + variant; ++k) {
      // The remainder lies between 0 and 33.1, so spans run from 5 to just over 38 units. The
      // first span of variant 0 is 5 + 7.37 = 12.37. Each handle sits midway, which keeps the
      // parameter proportional to distance.
      const float span = 5.0f + std::fmod(7.37f * static_cast<float>(k * k + 3 * variant + 1), 33.1f);
      points.push_back({Vec3(0, 0, z + span / 2)});
      z += span;
      points.push_back({Vec3(0, 0, z)});
    }
    Engine::Testing::TestRuntime local;
    Testing::WriteTrack(local.assets, points);
    RunWay& runWay = *Engine::Templates::Instantiate("Prefabs/Track").GetComponent<RunWay>();
    runWay.ComputeLength();
    const auto& d = runWay.Distances();
    float x = runWay.Length();
    for (int step = 0; step < 16; ++step) {
      // Steps to the next smaller float, so the loop tries the 16 representable distances directly
      // below Length.
      x = std::nextafter(x, 0.0f);
      // Walks down the table by subtraction. The strict comparison keeps a distance equal to a
      // segment's length in that segment; k reaching the table's size means that the rounded
      // remainder outlasted every entry.
      float rest = x;
      std::size_t k = 0;
      while (k < d.size() && d[k] < rest) rest -= d[k++];
      // The walk found a segment, so this distance is not the case being looked for.
      if (k < d.size()) continue;
      const PositionInfo info = runWay.GetPointAt(x);
      EXPECT_NEAR(info.Position.z, z, 1e-3f);
      // The third point from the end is where the last segment starts, and half of that segment's
      // chord is its forward.
      ExpectNear(info.Forward, (points.back().position - points[points.size() - 3].position) * 0.5f, 1e-3f,
                 "forward of the last segment");
      // One such distance is enough to prove the point.
      return;
    }
  }
  // Without this the test would pass without having checked a single sample, should no chain show
  // the rounding.
  FAIL() << "no chain produced a distance that outruns the table";
}

// The template sets no start distance, so the default of 1 applies. The forward result is a point
// on the track, not a direction.
TEST_F(RunWayTest, StartPointLooksAShortWayAheadWithLeftAcrossTheTrack) {
  const RunWay& runWay = Measured(Testing::Straight(150.0f));
  PositionInfo info;
  Vec3 forward, left;
  runWay.GetStartPoint(info, forward, left);
  EXPECT_NEAR(info.Position.z, 1.0f, 1e-5f);
  // t + 0.05 of a 150-unit segment is 7.5 units further.
  EXPECT_NEAR(forward.z, 8.5f, 1e-4f);
  // Left has unit length and does not scale with the track's width, which is 6 here.
  ExpectNear(left, Vec3(-1, 0, 0), 1e-6f, "left");
}

// A track that turns: 10 units along +z, then 20 along +x. The squad starts on the track
// wherever its start distance lies, with "forward" one measuring step further on the same
// segment and "left" across the track there.
struct StartCase {
  const char* name;
  float startDistance;
  Vec3 position;
  // The point 0.05 further in the segment's parameter, so its gap depends on the segment's length:
  // 0.5 units on the first, 1 unit on the second.
  Vec3 ahead;
  Vec3 left;
};

class RunWayStart : public RunWayTest, public testing::WithParamInterface<StartCase> {};

TEST_P(RunWayStart, LiesOnTheTrackAtTheStartDistance) {
  const StartCase& c = GetParam();
  // Two straight segments with their handles midway, 10 and 20 units long, so that each position
  // can be read off the distance directly.
  RunWay& runWay = Spawn({{Vec3(0, 0, 0)}, {Vec3(0, 0, 5)}, {Vec3(0, 0, 10)}, {Vec3(10, 0, 10)}, {Vec3(20, 0, 10)}},
                         {{"_startDistance", c.startDistance}});
  runWay.ComputeLength();
  PositionInfo info;
  Vec3 ahead, left;
  runWay.GetStartPoint(info, ahead, left);
  ExpectNear(info.Position, c.position, 1e-4f, "position");
  ExpectNear(ahead, c.ahead, 1e-4f, "ahead");
  ExpectNear(left, c.left, 1e-5f, "left");
  // Tolerance 0: the start pose must be the very point that GetPointAt gives, however the segment
  // was found.
  ExpectNear(info.Position, runWay.GetPointAt(c.startDistance).Position, 0.0f, "the sampled point");
}

// Distance 15 is 5 units into the second segment, t = 0.25, so x = 5, and t = 0.3 puts the point
// ahead at x = 6. At distance 10 the first segment still answers with t = 1, and the point ahead,
// t = 1.05, continues straight to z = 10.5 instead of turning the corner.
INSTANTIATE_TEST_SUITE_P(
    Distances, RunWayStart,
    testing::Values(StartCase{"InTheFirstSegment", 4.0f, Vec3(0, 0, 4), Vec3(0, 0, 4.5f), Vec3(-1, 0, 0)},
                    StartCase{"AtTheFirstSegmentsEnd", 10.0f, Vec3(0, 0, 10), Vec3(0, 0, 10.5f), Vec3(-1, 0, 0)},
                    StartCase{"InTheSecondSegment", 15.0f, Vec3(5, 0, 10), Vec3(6, 0, 10), Vec3(0, 0, 1)},
                    StartCase{"PastTheGoal", 35.0f, Vec3(25, 0, 10), Vec3(26, 0, 10), Vec3(0, 0, 1)},
                    StartCase{"BeforeTheStart", -2.0f, Vec3(0, 0, -2), Vec3(0, 0, -1.5f), Vec3(-1, 0, 0)}),
    Engine::Testing::CaseName{});

// The runway is left unmeasured: width and pitch must be available from the fields alone.
TEST_F(RunWayTest, LinePitchIsFixedWhateverTheWidth) {
  for (float width : {4.0f, 6.0f, 10.0f}) {
    Engine::Testing::TestRuntime local;
    Testing::WriteTrack(local.assets, Testing::Straight(50.0f), {{"_width", width}});
    const RunWay& runWay = *Engine::Templates::Instantiate("Prefabs/Track").GetComponent<RunWay>();
    EXPECT_EQ(runWay.Width(), width);
    // Written as a number, not as RunWay::Pitch, so that a changed constant fails here.
    EXPECT_EQ(runWay.LinePitch(), 1.75f);
  }
}

// Fewer than three points form no triple. Create must then return normally after exactly one
// warning, leave the length at 0 and add neither a mesh nor any child object.
TEST_F(RunWayTest, TooFewControlPointsBuildNothingAndSayWhy) {
  for (std::size_t count : {0u, 1u, 2u}) {
    Engine::Testing::TestRuntime local;
    std::vector<ControlPoint> points(count);
    Testing::WriteTrack(local.assets, points);
    Engine::SceneObject& track = Engine::Templates::Instantiate("Prefabs/Track");
    RunWay& runWay = *track.GetComponent<RunWay>();
    // Capture starts after the template is spawned, so only messages from Create are counted.
    Engine::LogCapture log;
    runWay.Create();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "RunWay 'Track'"), 1) << count;
    EXPECT_EQ(runWay.Length(), 0.0f);
    EXPECT_FALSE(runWay.IsMeasured());
    EXPECT_EQ(track.GetComponent<Engine::MeshFilter>(), nullptr);
    EXPECT_EQ(local.runtime.Graph().FindByName("SideWall"), nullptr);
    EXPECT_EQ(local.runtime.Graph().FindByName("GoalLine"), nullptr);
    EXPECT_EQ(local.runtime.Graph().FindByName("GoalFloor"), nullptr);
    // Sampling an unmeasured runway answers with its own pose instead of reading past a table.
    const PositionInfo info = runWay.GetPointAt(12.0f);
    // The track's root stands unrotated at the origin, so its own pose has exact values to compare
    // with.
    ExpectNear(info.Position, Vec3(0.0f), 0.0f, "position");
    ExpectNear(info.Normal, Vec3(0, 1, 0), 0.0f, "normal");
  }
}

// The extra fields are merged over the component's own, so a case replaces just the field it
// names.
struct BadFieldCase {
  const char* name;
  nlohmann::json extra;
  const char* field;
};

class RunWayBadFields : public RunWayTest, public testing::WithParamInterface<BadFieldCase> {};

// The refusal has to come while the template is being instantiated, as neither ComputeLength nor
// Create is called. The message must name both the field and the template file.
TEST_P(RunWayBadFields, AreRefusedNamingTheField) {
  try {
    Spawn(Testing::Straight(50.0f), GetParam().extra);
    FAIL() << "accepted " << GetParam().extra.dump();
  } catch (const Engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find(fmt::format("field '{}'", GetParam().field)), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Track.json"), std::string::npos) << e.what();
  }
}

// A width of 0 is refused like a negative one. The last case refers to a name that no child bears,
// since the chain's children are P0 to P2.
INSTANTIATE_TEST_SUITE_P(RunWay, RunWayBadFields,
                         testing::Values(BadFieldCase{"ZeroWidth", {{"_width", 0}}, "_width"},
                                         BadFieldCase{"NegativeWidth", {{"_width", -6}}, "_width"},
                                         BadFieldCase{"NullPoint", {{"_path", {nullptr}}}, "_path"},
                                         BadFieldCase{
                                             "PointNotInTemplate", {{"_path", {{{"ref", "Nowhere"}}}}}, "_path"}),
                         Engine::Testing::CaseName{});

// The scale sits on the track's root and multiplies the control points' positions, so a modest
// chain can still become endless in world space.
struct GeometryCase {
  const char* name;
  std::vector<ControlPoint> points;
  Vec3 trackScale;
  const char* expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case by name instead
// of dumping its contents.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class RunWayGeometry : public RunWayTest, public testing::WithParamInterface<GeometryCase> {};

// Sampling such a track every few units would never end, or run out of memory first.
TEST_P(RunWayGeometry, TooLongOrEndlessIsRefusedBeforeAnythingIsBuilt) {
  // Assembled by hand because WriteTrack offers no way to set a scale on the root.
  nlohmann::json entry = Testing::RunWayEntry(GetParam().points, "");
  entry["name"] = "Track";
  const Vec3 scale = GetParam().trackScale;
  entry["scale"] = {scale.x, scale.y, scale.z};
  env.assets.Write("Prefabs/Track.json", entry.dump());
  // With the goal floor's template present, its absence from the scene below shows that Create
  // stopped early, not that the template was lacking.
  Testing::WriteGoalFloor(env.assets);
  Engine::SceneObject& track = Engine::Templates::Instantiate("Prefabs/Track");
  RunWay& runWay = *track.GetComponent<RunWay>();
  try {
    runWay.Create();
    FAIL() << "built a track of length " << runWay.Length();
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    for (const char* fragment : {"Track.json", "object 'Track'", "field '_path'", GetParam().expected}) {
      EXPECT_NE(message.find(fragment), std::string::npos) << message << "\nmissing: " << fragment;
    }
  }
  // The refusal must leave no half-finished state: although measuring is what finds the length, no
  // segment may remain stored afterwards.
  EXPECT_FALSE(runWay.IsMeasured());
  EXPECT_EQ(track.GetComponent<Engine::MeshFilter>(), nullptr);
  EXPECT_EQ(env.runtime.Graph().FindByName("GoalFloor"), nullptr);
}

// The first two tracks have a finite length above 100,000. In the third the ends are 6e38 apart,
// beyond the largest float of about 3.4e38. In the fourth, scaling x = 2 by 3e38 overflows the
// position itself.
INSTANTIATE_TEST_SUITE_P(RunWay, RunWayGeometry,
                         testing::Values(GeometryCase{"HundredMillionUnits",
                                                      {{Vec3(0, 0, 0)}, {Vec3(0, 0, 1e8f)}, {Vec3(0, 0, 2e8f)}},
                                                      Vec3(1.0f),
                                                      "units long"},
                                         GeometryCase{"JustAboveTheMaximum", Testing::Straight(100'010.0f), Vec3(1.0f),
                                                      "units long"},
                                         GeometryCase{"EndlessFromCoordinatesNearTheFloatLimit",
                                                      {{Vec3(0, 0, -3e38f)}, {Vec3(0, 0, 0)}, {Vec3(0, 0, 3e38f)}},
                                                      Vec3(1.0f),
                                                      "no finite length"},
                                         GeometryCase{"EndlessFromAScaleNearTheFloatLimit",
                                                      {{Vec3(-2, 0, 0)}, {Vec3(0, 0, 1)}, {Vec3(2, 0, 2)}},
                                                      Vec3(3e38f, 1.0f, 1.0f),
                                                      "no finite length"}),
                         Engine::Testing::CaseName{});

// Together with the refused 100,010 this pins the limit to within 10 units on either side. The
// whole build runs here, not just the measuring.
TEST_F(RunWayTest, ATrackJustBelowTheMaximumIsBuilt) {
  RunWay& runWay = Spawn(Testing::Straight(99'990.0f));
  runWay.Create();
  EXPECT_NEAR(runWay.Length(), 99'990.0f, 1.0f);
  EXPECT_NE(runWay.Owner().GetComponent<Engine::MeshFilter>(), nullptr);
}

// The added fourth point at z = 80 completes no triple, so the track is still built from the first
// three and stays 50 units long.
TEST_F(RunWayTest, AnEvenNumberOfControlPointsWarnsThatTheLastIsUnused) {
  std::vector<ControlPoint> points = Testing::Straight(50.0f);
  points.push_back({Vec3(0, 0, 80)});
  RunWay& runWay = Spawn(points);
  Engine::LogCapture log;
  runWay.Create();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      Engine::Testing::InAssets("RunWay 'Track' in assets/Prefabs/Track.json has 4 control points",
                                                env.assets.Path())),
            1);
  EXPECT_NEAR(runWay.Length(), 50.0f, 1e-3f);
}

// A start or end distance outside the allowed range, with the field that the message must name.
struct DistanceCase {
  const char* name;
  nlohmann::json extra;
  const char* field;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class RunWayDistances : public RunWayTest, public testing::WithParamInterface<DistanceCase> {};

// A course starting a thousand billion units away would be laid out in steps that no longer
// move it.
TEST_P(RunWayDistances, FarBeyondATrackAreRefusedNamingTheField) {
  // The check belongs to reading the fields, so it fires in Spawn, before the track's length is
  // known.
  try {
    Spawn(Testing::Straight(50.0f), GetParam().extra);
    FAIL() << "accepted " << GetParam().extra.dump();
  } catch (const Engine::AssetError& e) {
    // The bounds in the text are RunWay::MaxLength in both directions.
    EXPECT_NE(std::string(e.what()).find(
                  fmt::format("field '{}' must be a distance between -100000 and 100000", GetParam().field)),
              std::string::npos)
        << e.what();
  }
}

// All three values are finite floats, so only a range check can refuse them. Near 1e12
// neighbouring floats lie 65,536 apart, so adding a step of a few units would change nothing.
INSTANTIATE_TEST_SUITE_P(RunWay, RunWayDistances,
                         testing::Values(DistanceCase{"StartFarBehind", {{"_startDistance", -1e12}}, "_startDistance"},
                                         DistanceCase{"StartFarAhead", {{"_startDistance", 3e38}}, "_startDistance"},
                                         DistanceCase{"EndFarAhead", {{"_endDistance", 1e30}}, "_endDistance"}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Entities
