/*
 * Pins down curve evaluation with a table of single-time checks on x, then checks that components
 * do not affect each other and that bad key lists are refused. The expected values are worked out
 * by hand from the interpolation formulas, so changing the slope rule or the basis means deriving
 * them again.
 */
#include "engine/anim/vector_curve.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

using Kind = VectorCurve::Kind;

struct CurveCase {
  const char* name;
  // Printed when the check fails.
  const char* what;
  Kind kind;
  std::vector<VectorCurve::Key> keys;
  float time;
  float expectedX;
};

class VectorCurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(VectorCurveValues, MatchesTheInterpolationAtTheTime) {
  const CurveCase& c = GetParam();
  const VectorCurve curve(c.keys, c.kind);
  EXPECT_NEAR(curve.Evaluate(c.time).x, c.expectedX, 1e-6f) << c.what;
}

// Rises at 2 per second, then at 4, so the middle key gets the slope 3.
const std::vector<VectorCurve::Key> Ramp = {{0.0f, Vec3(0.0f)}, {0.5f, Vec3(1.0f)}, {1.0f, Vec3(3.0f)}};
// Rises and then falls, so the middle key's slope is clamped to zero.
const std::vector<VectorCurve::Key> Peak = {{0.0f, Vec3(0.0f)}, {0.5f, Vec3(1.0f)}, {1.0f, Vec3(0.0f)}};

// In the second ramp span at s = 0.5, the weights h00 and h01 are 0.5 and h10 is 0.125: 0.5 * 1 +
// 0.5 * 3 + 3 * 0.5 * 0.125 = 2.1875. The end key's slope is zero and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, VectorCurveValues,
    ::testing::Values(
        CurveCase{"LinearBeforeFirstKey", "before the first key: first value", Kind::Linear, Ramp, -1.0f, 0.0f},
        CurveCase{"LinearQuarterIntoFirstSpan", "linear, a quarter into the first span", Kind::Linear, Ramp, 0.125f,
                  0.25f},
        CurveCase{"LinearOnAKey", "linear, on a key", Kind::Linear, Ramp, 0.5f, 1.0f},
        CurveCase{"LinearMidSecondSpan", "linear, mid second span", Kind::Linear, Ramp, 0.75f, 2.0f},
        CurveCase{"LinearAfterLastKey", "after the last key: last value", Kind::Linear, Ramp, 4.0f, 3.0f},
        // A turning point is flat: both spans are smoothsteps, 3s^2 - 2s^3.
        CurveCase{"SmoothPeakQuarter", "smooth peak, s = 0.25", Kind::Smooth, Peak, 0.125f, 0.15625f},
        CurveCase{"SmoothPeakHalf", "smooth peak, s = 0.5", Kind::Smooth, Peak, 0.25f, 0.5f},
        CurveCase{"SmoothPeakSecondSpanHalf", "smooth peak, second span s = 0.5", Kind::Smooth, Peak, 0.75f, 0.5f},
        // Rising through the middle key with the slope (3 - 0) / 1 s, flat at the ends:
        // h01 + 3 * 0.5 * h11 at s = 0.5 = 0.5 - 0.1875.
        CurveCase{"SmoothRampFirstSpanHalf", "smooth ramp, first span s = 0.5", Kind::Smooth, Ramp, 0.25f, 0.3125f},
        CurveCase{"SmoothRampSecondSpanHalf", "smooth ramp, second span s = 0.5", Kind::Smooth, Ramp, 0.75f, 2.1875f},
        CurveCase{"SmoothSingleKey", "smooth, single key", Kind::Smooth, {{0.2f, Vec3(7.0f)}}, 0.9f, 7.0f}),
    Engine::Testing::CaseName{});

TEST(VectorCurveTest, ComponentsAreInterpolatedIndependently) {
  // x rises, y peaks, z rests: only x keeps a slope at the middle key.
  const VectorCurve curve({{0.0f, {0, 0, 2}}, {0.5f, {1, 1, 2}}, {1.0f, {3, 0, 2}}}, Kind::Smooth);
  const Vec3 v = curve.Evaluate(0.25f);
  EXPECT_NEAR(v.x, 0.3125f, 1e-6f);
  EXPECT_NEAR(v.y, 0.5f, 1e-6f);
  // Exact comparison works here: the slopes are zero and both weights are exactly 0.5, so the sum
  // is 1 + 1.
  EXPECT_EQ(v.z, 2.0f);
}

TEST(VectorCurveTest, RejectsKeysOutOfOrderOrMissing) {
  EXPECT_THROW(VectorCurve({}, Kind::Linear), std::invalid_argument);
  // Equal times are refused too, since the span between them would be zero.
  EXPECT_THROW(VectorCurve({{0.5f, Vec3(0)}, {0.5f, Vec3(1)}}, Kind::Linear), std::invalid_argument);
  // A plain try block, because the message is checked as well as the type. The first two keys are
  // in order, so the error must name keys 2 and 1.
  try {
    VectorCurve({{0.0f, Vec3(0)}, {0.6f, Vec3(0)}, {0.2f, Vec3(1)}}, Kind::Smooth);
    FAIL() << "keys out of order were accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "key 2 at time 0.2 does not come after key 1 at time 0.6");
  }
}

}  // namespace
}  // namespace Engine
