// The light simulation of a debris body (Rigidbody "_isDebris"): the state of one piece and
// its step. Semi-implicit Euler like Bullet's, forces and torques in force mode, the spin
// against the shape's inertia about the world axes (a piece tumbles, it need not precess), and
// one contact: the ground plane found under the piece when it first moved, which it cannot
// sink into and bounces off, losing speed along it and spin. Internal to engine/physics.
#pragma once

#include <optional>

#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

struct DebrisMotion {
  enum class Shape { Box, Sphere, Capsule };

  // The shape, unscaled: box size, or radius (and whole height for a capsule), and centre.
  Shape Kind = Shape::Box;
  Vec3 Size{1.0f};
  float Radius = 0.5f;
  float Height = 2.0f;
  Vec3 Center{0.0f};

  Vec3 Velocity{0.0f};
  Vec3 Spin{0.0f};  // radians per second about the world axes
  // A point and the upward normal of the ground, once sought.
  struct Plane {
    Vec3 Point;
    Vec3 Normal;
  };
  std::optional<Plane> Ground;
  bool GroundSought = false;

  // Share of the speed into the ground that comes back out; shares of the speed along the
  // ground and of the spin lost in each step of contact.
  static constexpr float Restitution = 0.3f;
  static constexpr float Friction = 0.15f;
  static constexpr float SpinLoss = 0.1f;

  struct Pose {
    Vec3 Position;
    Quat Rotation;
  };
  // One step of the body whose node has the pose and the scale: takes the force and torque
  // (each acting for this step), gravity, a spin limit (0: none), and the ground.
  Pose Step(const Pose& pose, const Vec3& scale, float mass, const Vec3& force, const Vec3& torque, const Vec3& gravity,
            float maxSpin, float step);

  // How far below the ground the lowest point of the shape lies at the pose (negative: above).
  float Depth(const Pose& pose, const Vec3& scale) const;
};

}  // namespace Engine
