/*
 * Checks the vector, quaternion and colour helpers, judging rotations mostly by what they do to a
 * vector, since q and -q turn it identically. The tests share ExpectVec but no state, so their
 * order does not matter. The expected values pin down conventions that callers rely on: a
 * left-handed frame, angles in degrees, and roll before pitch before yaw.
 */
#include <gtest/gtest.h>

#include "math/quat.h"
#include "math/rgba.h"
#include "math/vec.h"

namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Vec3Test, CrossOfForwardAndUpPointsLeft) {
  ExpectVec(Math::Cross({0, 0, 1}, {0, 1, 0}), {-1, 0, 0});
  ExpectVec(Math::Cross({1, 2, 3}, {4, 5, 6}), {2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4});
}

TEST(Vec3Test, NormalizeTinyVectorGivesZero) {
  // A length at the threshold must still give zero, because Normalize divides only above it;
  // tolerance 0 demands exact zeros.
  ExpectVec(Math::Normalize(Vec3(0.00001f, 0, 0)), {0, 0, 0}, 0);
  ExpectVec(Math::Normalize(Vec3(0.000011f, 0, 0)), {1, 0, 0});
  ExpectVec(Math::Normalize(Vec3(3, 0, 4)), {0.6f, 0, 0.8f});
}

TEST(Vec3Test, LerpExtrapolates) { ExpectVec(Math::Lerp(Vec3(0), Vec3(2, 4, 6), 1.5f), {3, 6, 9}); }

TEST(QuatTest, LookRotationPointsZAlongForward) {
  struct Case {
    Vec3 forward, up;
  };
  // The last two pairs have an up that is not perpendicular to forward (dot products 1 and 0.3),
  // so LookRotation has to tilt it.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}}, {{0, 0.3f, 1}, {0.2f, 1, 0}}};
  for (const auto& c : cases) {
    const Quat q = Math::LookRotation(c.forward, c.up);
    ExpectVec(q * Vec3(0, 0, 1), Math::Normalize(c.forward));
    // y is the up made perpendicular to forward.
    const Vec3 f = Math::Normalize(c.forward);
    ExpectVec(q * Vec3(0, 1, 0), Math::Normalize(c.up - f * Math::Dot(c.up, f)));
  }
}

TEST(QuatTest, LookRotationEdgeCases) {
  const Quat zero = Math::LookRotation(Vec3(0), Vec3(0, 1, 0));
  ExpectVec(zero * Vec3(1, 2, 3), {1, 2, 3});
  const Quat parallel = Math::LookRotation(Vec3(0, 1, 0), Vec3(0, 1, 0));
  ExpectVec(parallel * Vec3(0, 0, 1), {0, 1, 0});
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
  // Yaw 90 turns forward to the right.
  ExpectVec(Math::Euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});
  // Pitch 90 turns forward down.
  ExpectVec(Math::Euler(90, 0, 0) * Vec3(0, 0, 1), {0, -1, 0});
  // Roll first, then pitch, then yaw: x axis rolled onto y, pitch leaves y pointing at +z... then yaw.
  const Quat q = Math::Euler(90, 90, 90);
  const Quat manual = Math::AngleAxis(90, {0, 1, 0}) * Math::AngleAxis(90, {1, 0, 0}) * Math::AngleAxis(90, {0, 0, 1});
  ExpectVec(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
  // Adding 180 to the yaw turns about the world vertical.
  const Quat a = Math::Euler(20, 30, 10);
  const Quat b = Math::Euler(20, 210, 10);
  ExpectVec(b * Vec3(0, 0, 1), Math::AngleAxis(180, {0, 1, 0}) * (a * Vec3(0, 0, 1)));
}

TEST(QuatTest, ToEulerRoundTrips) {
  const Vec3 angles[] = {{10, 20, 30}, {350, 100, 5}, {0, 270, 0}};
  for (const auto& e : angles) {
    // Compares rotated vectors, not angles, because different triples can name one rotation: pitch
    // 100 reads back as 80 with yaw and roll shifted by 180.
    ExpectVec(Math::Euler(Math::ToEuler(Math::Euler(e))) * Vec3(1, 2, 3), Math::Euler(e) * Vec3(1, 2, 3), 1e-4f);
  }
}

TEST(QuatTest, SlerpTakesShortestWay) {
  const Quat a = Math::Euler(0, 10, 0);
  // Yaw 350 equals yaw -10, so halfway from 10 along the short arc is 0; the long arc would pass
  // through 180.
  const Quat b = -Math::Euler(0, 350, 0);  // same rotation, opposite sign
  EXPECT_NEAR(Math::Angle(Math::Slerp(a, b, 0.5f), Math::Euler(0, 0, 0)), 0.0f, 1e-3f);
}

TEST(RgbaTest, FromBytesDividesBy255) {
  const Rgba c = Math::FromBytes(248, 32, 64);
  EXPECT_FLOAT_EQ(c.r, 248 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
}

}  // namespace
