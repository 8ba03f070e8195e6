/*
 * Moves one debris piece by a fixed step without a physics engine. Step updates velocity and spin,
 * then the pose from them, and asks Depth how far the new pose sinks into the ground plane; a
 * positive depth is pushed out and the velocity and spin are damped. Velocity and Spin carry over
 * between calls, while the pose is returned for the caller to keep.
 */
#include "engine/physics/debris_motion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

// Keeps a piece shrunk to nothing from dividing by zero.
constexpr float MinExtent = 0.0005f;

float MaxComponent(const Vec3& v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

float DebrisMotion::Depth(const Pose& pose, const Vec3& scale) const {
  // Without a plane no depth is ever positive, which is what lets Step use Ground unchecked in its
  // contact branch.
  if (!Ground) return -INFINITY;
  const Vec3 s = glm::abs(scale);
  const Vec3& n = Ground->Normal;
  // Uses the signed scale, so a mirrored node mirrors the centre's offset; extents use the
  // absolute one.
  const float centre = glm::dot(n, pose.Position + pose.Rotation * (Center * scale) - Ground->Point);
  float reach = 0.0f;  // how far the shape reaches from its centre toward the ground
  switch (Kind) {
    case Shape::Box: {
      const Vec3 half = Size * s * 0.5f;
      // Each half side counts by how far its axis leans along the normal. A unit box lying flat
      // reaches 0.5; with its centre at height 0.4 the depth is 0.1.
      reach = std::abs(glm::dot(n, pose.Rotation * Vec3(1, 0, 0))) * half.x +
              std::abs(glm::dot(n, pose.Rotation * Vec3(0, 1, 0))) * half.y +
              std::abs(glm::dot(n, pose.Rotation * Vec3(0, 0, 1))) * half.z;
      break;
    }
    case Shape::Sphere:
      reach = Radius * MaxComponent(s);
      break;
    case Shape::Capsule: {
      const float radius = Radius * std::max(s.x, s.z);
      // A radius of 0.5 and height of 2 leave a half segment of 0.5: reach 1 upright, 0.5 lying. A
      // capsule shorter than its caps becomes a sphere.
      const float halfSegment = std::max(Height * s.y * 0.5f - radius, 0.0f);
      reach = radius + std::abs(glm::dot(n, pose.Rotation * Vec3(0, 1, 0))) * halfSegment;
      break;
    }
  }
  return reach - centre;
}

DebrisMotion::Pose DebrisMotion::Step(const Pose& pose, const Vec3& scale, float mass, const Vec3& force,
                                      const Vec3& torque, const Vec3& gravity, float maxSpin, float step) {
  // The inertia of the shape's bounding box about its own axes, taken about the world's.
  const Vec3 s = glm::max(glm::abs(scale), Vec3(MinExtent));
  const Vec3 extent = Kind == Shape::Box ? Size * s : Vec3(2.0f * Radius * MaxComponent(s));
  const Vec3 e2 = extent * extent;
  const Vec3 inertia = glm::max(mass / 12.0f * Vec3(e2.y + e2.z, e2.x + e2.z, e2.x + e2.y), Vec3(1e-9f));

  Velocity += (force / mass + gravity) * step;
  Spin += torque / inertia * step;
  const float rate = glm::length(Spin);
  if (maxSpin > 0.0f && rate > maxSpin) Spin *= maxSpin / rate;

  Pose next = pose;
  next.Position += Velocity * step;
  // The spin is about the world axes, so it multiplies from the left; the sum leaves unit length
  // and must be normalised.
  const Quat turn = Quat(0.0f, Spin.x, Spin.y, Spin.z) * pose.Rotation;
  next.Rotation = glm::normalize(pose.Rotation + turn * (0.5f * step));

  const float depth = Depth(next, scale);
  if (depth > 0.0f) {
    const Vec3& n = Ground->Normal;
    next.Position += n * depth;
    const float into = glm::dot(Velocity, n);
    const Vec3 along = Velocity - n * into;
    // Falling at 10 turns into rising at 3, while a piece already rising keeps its speed.
    Velocity = along * (1.0f - Friction) + n * (into < 0.0f ? -into * Restitution : into);
    Spin *= 1.0f - SpinLoss;
  }
  return next;
}

}  // namespace Engine
