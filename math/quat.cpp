/*
 * Converts between Euler angles, directions and quaternions, and blends or compares the results.
 * Directions go through Normalize first, whose exact zero for tiny input is what the length checks
 * test before falling back. LookRotation hands its parallel case to FromToRotation.
 */
#include "math/quat.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Math {

Quat Euler(const Vec3& degrees) {
  const Quat qx = glm::angleAxis(glm::radians(degrees.x), Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(glm::radians(degrees.y), Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(glm::radians(degrees.z), Vec3(0, 0, 1));
  // The rightmost factor acts first; ToEuler's matrix elements depend on this order.
  return qy * qx * qz;
}

Vec3 ToEuler(const Quat& q) {
  // Matrix of q = Ry * Rx * Rz; read pitch from m[2][1] (row 1 of column z).
  const glm::mat3 m = glm::mat3_cast(q);
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near pitch 90 or -90 yaw and roll turn about the same axis, so roll stays 0 and yaw takes
    // both: (90, 50, 20) reads back as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = Normalize(from);
  const Vec3 b = Normalize(to);
  if (Length(a) == 0.0f || Length(b) == 0.0f) return Identity();
  const float d = Dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite directions leave no cross product to turn about, so any perpendicular axis serves for
  // the half turn.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3(1, 0, 0), a);
    if (Length(axis) < 1e-4f) axis = Cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), Normalize(axis));
  }
  const Vec3 c = Cross(a, b);
  // Normalizing (1 + cos, cross) halves the angle without trigonometry: at 90 degrees, w = 1 and a
  // unit c scale to 0.707 each.
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 z = Normalize(forward);
  if (Length(z) == 0.0f) return Identity();
  const Vec3 x = Normalize(Cross(up, z));
  if (Length(x) == 0.0f) return FromToRotation(Vec3(0, 0, 1), z);
  const Vec3 y = Cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  Quat end = b;
  if (glm::dot(a, b) < 0.0f) end = -b;
  return glm::normalize(glm::slerp(a, end, t));
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace Math
