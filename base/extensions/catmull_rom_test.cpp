/*
 * Checks the control point for moves in several directions, then the curve traced through it,
 * against values worked out by hand. A curve is driven by writing Ratio before each read of the
 * current point. The lane changes run between x = 1.75 and x = -1.75, so their midpoint is the
 * origin and the bow shows on its own.
 */
#include "base/extensions/catmull_rom.h"

#include <gtest/gtest.h>

namespace Pavobase {
namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

const Vec3 Up(0, 1, 0);

struct ControlCase {
  const char* name;
  Vec3 p0, p1, normal;
  Vec3 control;  // midpoint + cross(unit d, normal), worked out by hand
};

TEST(CatmullRomTest, ControlPointBowsBesideMidpoint) {
  // In the first row the unit direction (-1, 0, 0) crossed with up gives (0, 0, -1), added to a
  // midpoint at the origin. The product is not normalised, so a normal of length 3 bows by 3.
  const ControlCase cases[] = {
      {"lane change to the left bows backward", {1.75f, 0, 0}, {-1.75f, 0, 0}, Up, {0, 0, -1}},
      {"lane change to the right bows forward", {-1.75f, 0, 0}, {1.75f, 0, 0}, Up, {0, 0, 1}},
      {"forward move bows left", {0, 0, 0}, {0, 0, 2}, Up, {-1, 0, 1}},
      // d = (3, 0, 4): unit (0.6, 0, 0.8), cross with up = (-0.8, 0, 0.6).
      {"oblique move", {1, 2, 3}, {4, 2, 7}, Up, {2.5f - 0.8f, 2, 5 + 0.6f}},
      {"longer normal bows further", {0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {1, 0, 3}},
      {"normal along the move does not bow", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"no move", {1, 2, 3}, {1, 2, 3}, Up, {1, 2, 3}},
      {"move too short to have a direction", {0, 0, 0}, {0.000008f, 0, 0}, Up, {0.000004f, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CatmullRom curve(c.p0, c.p1, c.normal);
    EXPECT_EQ(curve.Ratio, 0.0f);
    EXPECT_EQ(curve.P0, c.p0);
    EXPECT_EQ(curve.P2, c.p1);
    ExpectVec(curve.P1, c.control);
  }
}

// Quadratic Bezier (1-t)^2 P0 + 2t(1-t) P1 + t^2 P2 of the left lane change, by hand.
TEST(CatmullRomTest, CurrentTracesCurveAndExtrapolates) {
  struct Case {
    float t;
    Vec3 expected;
  };
  // At t = 2 the weights of the three points are 1, -4 and 4, so x = 1.75 - 7 = -5.25 and z = -4 *
  // -1 = 4.
  const Case cases[] = {
      {0.0f, {1.75f, 0, 0}},  {0.25f, {0.875f, 0, -0.375f}}, {0.5f, {0, 0, -0.5f}},  {0.75f, {-0.875f, 0, -0.375f}},
      {1.0f, {-1.75f, 0, 0}}, {2.0f, {-5.25f, 0, 4}},        {-1.0f, {5.25f, 0, 4}},
  };
  CatmullRom curve({1.75f, 0, 0}, {-1.75f, 0, 0}, Up);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    curve.Ratio = c.t;
    ExpectVec(curve.Current(), c.expected);
  }
}

TEST(CatmullRomTest, SwappingRunnersPassOneUnitApart) {
  CatmullRom left({1.75f, 0, 0}, {-1.75f, 0, 0}, Up);
  CatmullRom right({-1.75f, 0, 0}, {1.75f, 0, 0}, Up);
  // Half way, the control point weighs 0.5, so a bow of 1 puts each runner 0.5 off the line, on
  // opposite sides.
  left.Ratio = right.Ratio = 0.5f;
  EXPECT_EQ(left.Current(), Vec3(0, 0, -0.5f));
  EXPECT_EQ(right.Current(), Vec3(0, 0, 0.5f));
  for (float t : {0.1f, 0.3f, 0.7f}) {
    left.Ratio = right.Ratio = t;
    const Vec3 a = left.Current();
    const Vec3 b = right.Current();
    // Mirror images across x = 0 and across z = 0.
    ExpectVec(a, {-b.x, b.y, -b.z});
  }
}

// All three points coincide, so each interpolation runs between equal ends and even t = 3 must not
// move the point.
TEST(CatmullRomTest, NoMoveStaysPut) {
  CatmullRom curve({1, 2, 3}, {1, 2, 3}, Up);
  for (float t : {0.0f, 0.5f, 1.0f, 3.0f}) {
    curve.Ratio = t;
    EXPECT_EQ(curve.Current(), Vec3(1, 2, 3)) << "t = " << t;
  }
}

}  // namespace
}  // namespace Pavobase
