// A dynamic body: the physics world moves its object. It drives the first box, sphere or
// capsule collider of its own object (triangle meshes are never simulated); without one it
// stays put, and Start says so. Forces and torques are added in force mode: each acts for
// exactly the next fixed step (impulse = force x step), then is cleared; forces and a velocity
// given before the body has its collider are kept for it. A spin limit keeps a strong kick
// from blurring a body (template field "_maxAngularVelocity", radians per second).
//
// A debris body ("_isDebris": short-lived pieces of a burst) is moved by the physics world's own
// light simulation instead of Bullet: it falls, takes its forces and torques the same way, and
// bounces off the ground it first stood over (one ray down, onto the scenery's solids: colliders
// without a rigid body), taken as a plane; it meets no other body and no trigger. A burst of
// many pieces then costs a step next to nothing.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "math/vec.h"

namespace Engine {

class PhysicsBody;

class Rigidbody final : public Component {
 public:
  float Mass() const { return _mass; }
  void SetMass(float mass);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  // Kinematic bodies follow their node and push others, but take no forces.
  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);
  bool IsDebris() const { return _isDebris; }
  void SetDebris(bool debris);

  void AddForce(const Vec3& force);
  void AddTorque(const Vec3& torque);
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 AngularVelocity() const;
  // Radians per second the body may spin at most (after torques and contacts); 0 is no limit.
  float MaxAngularVelocity() const { return _maxAngularVelocity; }
  void SetMaxAngularVelocity(float limit) { _maxAngularVelocity = limit; }

  // Forces waiting for the next step (cleared by it).
  const Vec3& PendingForce() const { return _force; }
  const Vec3& PendingTorque() const { return _torque; }

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Hands a changed setting to the body it drives.
  void Rebuild();

  float _mass = 1.0f;
  bool _useGravity = true;
  bool _isKinematic = false;
  bool _isDebris = false;
  float _maxAngularVelocity = 0.0f;
  Vec3 _force{0.0f};
  Vec3 _torque{0.0f};
  bool _live = false;                    // between OnEnable and OnDisable
  PhysicsBody* _body = nullptr;          // the collider body it drives, set by the world
  std::optional<Vec3> _pendingVelocity;  // set before it had a dynamic body
};

}  // namespace Engine
