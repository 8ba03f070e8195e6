// Rotations. Euler angles are degrees applied z first, then x, then y (roll, pitch, yaw),
// so that adding to the yaw always turns about the world's vertical axis.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "math/vec.h"

namespace Math {

using Quat = glm::quat;

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

inline Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), Normalize(axis));
}

Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

// The inverse of Euler: angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);

// The rotation whose z axis points along forward and whose y axis is up made
// perpendicular to it. A zero forward gives the identity; an up parallel to forward
// falls back to the shortest turn from +z onto forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

// Shortest rotation taking direction from onto direction to.
Quat FromToRotation(const Vec3& from, const Vec3& to);

inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

// Spherical interpolation along the shorter arc.
Quat Slerp(const Quat& a, const Quat& b, float t);

// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

}  // namespace Math

using Math::Quat;
