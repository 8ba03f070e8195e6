/*
 * Checks every easing function against one table of hand-worked values, then against properties
 * that hold for whole groups of curves. The table drives three of the tests and is read by
 * position: its length must match Kind, and after Linear it must go in triples of In, Out and
 * InOut. The remaining tests cover the landings of the bounce and the answer of Get to an unknown
 * kind.
 */
#include "base/easings/easings.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/misuse.h"

namespace Pavobase::Easings {
namespace {

// How a curve travels between its ends.
enum class Shape { Rises, Bounces, Overshoots };

// One curve with its kind, the function Get must return for it and two sample values. The name
// only labels failures.
struct Case {
  const char* name;
  Kind kind;
  Function function;
  float quarter;  // f(0.25), worked out from the curve's formula
  float half;     // f(0.5)
  // Decides which range checks apply; entries that don't set it are held to the strictest, a curve
  // that never falls.
  Shape shape = Shape::Rises;
};

// Out(t) = 1 - In(1 - t), InOut(t) = In(2t) / 2 on the first half.
const Case Cases[] = {
    {"Linear", Kind::Linear, Linear, 0.25f, 0.5f},
    {"InQuad", Kind::InQuad, InQuad, 0.0625f, 0.25f},
    {"OutQuad", Kind::OutQuad, OutQuad, 0.4375f, 0.75f},
    {"InOutQuad", Kind::InOutQuad, InOutQuad, 0.125f, 0.5f},
    {"InCubic", Kind::InCubic, InCubic, 0.015625f, 0.125f},
    {"OutCubic", Kind::OutCubic, OutCubic, 0.578125f, 0.875f},
    {"InOutCubic", Kind::InOutCubic, InOutCubic, 0.0625f, 0.5f},
    {"InQuart", Kind::InQuart, InQuart, 0.00390625f, 0.0625f},
    {"OutQuart", Kind::OutQuart, OutQuart, 0.68359375f, 0.9375f},
    {"InOutQuart", Kind::InOutQuart, InOutQuart, 0.03125f, 0.5f},
    {"InQuint", Kind::InQuint, InQuint, 0.0009765625f, 0.03125f},
    {"OutQuint", Kind::OutQuint, OutQuint, 0.7626953125f, 0.96875f},
    {"InOutQuint", Kind::InOutQuint, InOutQuint, 0.015625f, 0.5f},
    // 1 - cos(pi/8), 1 - cos(pi/4); sin(pi/8), sin(pi/4); (1 - cos(pi/4)) / 2.
    {"InSine", Kind::InSine, InSine, 0.0761204675f, 0.2928932188f},
    {"OutSine", Kind::OutSine, OutSine, 0.3826834324f, 0.7071067812f},
    {"InOutSine", Kind::InOutSine, InOutSine, 0.1464466094f, 0.5f},
    // 2^-7.5, 2^-5; 1 - 2^-2.5, 1 - 2^-5; 2^-5 / 2.
    {"InExpo", Kind::InExpo, InExpo, 0.0055242717f, 0.03125f},
    {"OutExpo", Kind::OutExpo, OutExpo, 0.8232233047f, 0.96875f},
    {"InOutExpo", Kind::InOutExpo, InOutExpo, 0.015625f, 0.5f},
    // 1 - sqrt(15/16), 1 - sqrt(3/4); sqrt(7/16), sqrt(3/4); (1 - sqrt(3/4)) / 2.
    {"InCirc", Kind::InCirc, InCirc, 0.0317541634f, 0.1339745962f},
    {"OutCirc", Kind::OutCirc, OutCirc, 0.6614378278f, 0.8660254038f},
    {"InOutCirc", Kind::InOutCirc, InOutCirc, 0.0669872981f, 0.5f},
    // 2.70158 t^3 - 1.70158 t^2.
    {"InBack", Kind::InBack, InBack, -0.0641365625f, -0.0876975f, Shape::Overshoots},
    {"OutBack", Kind::OutBack, OutBack, 0.8174096875f, 1.0876975f, Shape::Overshoots},
    {"InOutBack", Kind::InOutBack, InOutBack, -0.04384875f, 0.5f, Shape::Overshoots},
    // -2^(10t - 10) sin((10t - 10.75) 2pi/3): the sines at 0.25, 0.5, 0.75 are 1, 0.5, -0.5.
    {"InElastic", Kind::InElastic, InElastic, -0.0055242717f, -0.015625f, Shape::Overshoots},
    {"OutElastic", Kind::OutElastic, OutElastic, 0.9116116524f, 1.015625f, Shape::Overshoots},
    {"InOutElastic", Kind::InOutElastic, InOutElastic, -0.0078125f, 0.5f, Shape::Overshoots},
    // Landing arcs at u = 2.75 t: Out(0.25) is 0.6875^2, Out(0.5) is 0.125^2 + 0.75,
    // Out(0.75) is 0.1875^2 + 0.9375.
    {"InBounce", Kind::InBounce, InBounce, 0.02734375f, 0.234375f, Shape::Bounces},
    {"OutBounce", Kind::OutBounce, OutBounce, 0.47265625f, 0.765625f, Shape::Bounces},
    {"InOutBounce", Kind::InOutBounce, InOutBounce, 0.1171875f, 0.5f, Shape::Bounces},
};

// The ends are compared exactly, because callers may rely on a finished curve being precisely 1,
// while the inner samples allow for float rounding. Comparing the pointer from Get catches two
// kinds swapped in its switch, even for curves with similar values.
TEST(EasingsTest, EveryCurveStartsAtZeroEndsAtOneAndFollowsItsFormula) {
  // Counts on InOutBounce being the last enumerator: its value 30 plus one is the 31 entries
  // needed. A kind inserted before it without a table entry fails here.
  ASSERT_EQ(std::size(Cases), static_cast<std::size_t>(Kind::InOutBounce) + 1);
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Get(c.kind), c.function);
    EXPECT_EQ(c.function(0.0f), 0.0f);
    EXPECT_EQ(c.function(1.0f), 1.0f);
    EXPECT_NEAR(c.function(0.25f), c.quarter, 1e-6f);
    EXPECT_NEAR(c.function(0.5f), c.half, 1e-6f);
  }
}

TEST(EasingsTest, OutMirrorsInAndInOutIsPointSymmetric) {
  // Starts at 1 to pass over Linear, which has no Out or InOut partner, and steps from one In
  // entry to the next. An entry out of place would compare unrelated curves.
  for (std::size_t i = 1; i < std::size(Cases); i += 3) {
    const Case& in = Cases[i];
    const Case& out = Cases[i + 1];
    const Case& inOut = Cases[i + 2];
    SCOPED_TRACE(in.name);
    for (int step = 0; step <= 100; ++step) {
      const float t = step / 100.0f;
      EXPECT_NEAR(out.function(t), 1.0f - in.function(1.0f - t), 1e-6f) << "t = " << t;
      // Point symmetry about (0.5, 0.5): the values at t and 1 - t add up to 1. It holds for the
      // overshooting curves too, so no shape is left out.
      EXPECT_NEAR(inOut.function(1.0f - t), 1.0f - inOut.function(t), 1e-6f) << "t = " << t;
    }
  }
}

// Samples 1001 points per curve. Overshooting curves are skipped since they leave 0..1 on purpose,
// and bouncing ones get only the range check, as they fall between landings.
TEST(EasingsTest, CurvesWithoutOvershootStayWithinZeroAndOneAndRise) {
  for (const Case& c : Cases) {
    if (c.shape == Shape::Overshoots) continue;
    SCOPED_TRACE(c.name);
    // Zero is the lowest value allowed, so the first sample passes the comparison without a
    // special case.
    float previous = 0.0f;
    for (int step = 0; step <= 1000; ++step) {
      const float value = c.function(step / 1000.0f);
      // Assertions end the test at the first bad sample, which keeps one broken curve from
      // reporting hundreds of steps.
      ASSERT_GE(value, 0.0f) << "step " << step;
      ASSERT_LE(value, 1.0f) << "step " << step;
      if (c.shape == Shape::Rises) {
        ASSERT_GE(value, previous) << "step " << step;
      }
      previous = value;
    }
  }
}

TEST(EasingsTest, OutBounceTouchesOneAtEachLanding) {
  // These are the u values where two arcs meet; dividing by 2.75 turns them back into t. The
  // fourth landing, u = 2.75, is t = 1, which the table test covers.
  for (float u : {1.0f, 2.0f, 2.5f}) EXPECT_NEAR(OutBounce(u / 2.75f), 1.0f, 1e-6f) << "u = " << u;
  // The middle of the second arc, where the height is 0.75. This shows that the curve really drops
  // between landings instead of staying near 1.
  EXPECT_LT(OutBounce(1.5f / 2.75f), 0.76f);
}

// What can be observed depends on the build. If misuse aborts, the call has to run in the child
// process of a death test and only its message can be checked; otherwise the call returns, and
// both the Linear fallback and the logged message are checked.
TEST(EasingsTest, GetOfUnknownKindIsMisuseAndAnswersLinear) {
  // Also serves as the pattern EXPECT_DEATH matches against the error output. The value 99 lies
  // outside the enumerators, 0 to 30, and the cast is well defined because a scoped enum is stored
  // as int by default.
  constexpr const char* Message = "misuse of Easings::Get: no easing of kind 99";
  if constexpr (Engine::MisuseAborts) {
    EXPECT_DEATH(Get(static_cast<Kind>(99)), Message);
  } else {
    // Must exist before the call to Get, so that the message is logged during its lifetime.
    Engine::LogCapture log;
    EXPECT_EQ(Get(static_cast<Kind>(99)), &Linear);
    EXPECT_TRUE(log.Contains(Message));
  }
}

}  // namespace
}  // namespace Pavobase::Easings
