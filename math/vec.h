// Vectors of the game's world: x right, y up, z forward (a left-handed frame).
// Thin names over GLM so that game code reads in the vocabulary of the design.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Math {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

// Lengths at or below this normalise to the zero vector instead of blowing up.
inline constexpr float NormalizeEpsilon = 0.00001f;

inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline float Dot(const Vec2& a, const Vec2& b) { return glm::dot(a, b); }

// The component formula (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
// In this frame forward x up points left.
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(const Vec3& v) { return glm::length(v); }
inline float Length(const Vec2& v) { return glm::length(v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

inline Vec3 Normalize(const Vec3& v) {
  const float len = glm::length(v);
  return len > NormalizeEpsilon ? v / len : Vec3(0.0f);
}

inline Vec2 Normalize(const Vec2& v) {
  const float len = glm::length(v);
  return len > NormalizeEpsilon ? v / len : Vec2(0.0f);
}

// Unclamped linear interpolation: t outside 0..1 extrapolates.
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

}  // namespace Math

using Math::Vec2;
using Math::Vec3;
