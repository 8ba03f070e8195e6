/*
 * Keeps a rigid body's settings and pending motion, and passes them on to the collider body that
 * the physics world has it drive. Changing the mass, gravity, kinematic or debris setting stores
 * the value and has that body rebuilt, while forces just add up until a step takes them.
 * Velocities come from whichever simulation moves the body, or from the pending value while there
 * is none.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace Engine {

REGISTER_COMPONENT(Rigidbody, "Rigidbody");

namespace {

// An infinite mass would pass the comparison with zero, so finiteness is tested too.
bool IsMass(float mass) { return std::isfinite(mass) && mass > 0.0f; }

}  // namespace

void Rigidbody::SetMass(float mass) {
  if (!IsMass(mass)) {
    Log::Warningf("Rigidbody on \"{}\": mass {} is not a positive number; keeping {}", Owner().Name(), mass, _mass);
    return;
  }
  _mass = mass;
  Rebuild();
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  Rebuild();
}

void Rigidbody::SetKinematic(bool kinematic) {
  _isKinematic = kinematic;
  Rebuild();
}

void Rigidbody::SetDebris(bool debris) {
  _isDebris = debris;
  Rebuild();
}

void Rigidbody::AddForce(const Vec3& force) { _force += force; }

void Rigidbody::AddTorque(const Vec3& torque) { _torque += torque; }

Vec3 Rigidbody::Velocity() const {
  if (_body && _body->Debris()) return _body->Debris()->Velocity;
  if (_body && _body->RigidObject()) return FromBullet(_body->RigidObject()->getLinearVelocity());
  return _pendingVelocity.value_or(Vec3(0.0f));
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (_body && _body->Debris()) {
    _body->Debris()->Velocity = velocity;
  } else if (_body && _body->IsDynamic()) {
    _body->RigidObject()->setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    _body->RigidObject()->activate(true);
  } else {
    // A body that exists but is not dynamic ends up here too.
    _pendingVelocity = velocity;
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  if (_body && _body->Debris()) return _body->Debris()->Spin;
  if (_body && _body->RigidObject()) return FromBullet(_body->RigidObject()->getAngularVelocity());
  return Vec3(0.0f);
}

void Rigidbody::ReadFields(FieldReader& reader) {
  if (reader.Read("_mass", _mass) && !IsMass(_mass)) reader.Fail("_mass", "must be a positive number");
  reader.Read("_useGravity", _useGravity);
  reader.Read("_isKinematic", _isKinematic);
  reader.Read("_isDebris", _isDebris);
  if (reader.Read("_maxAngularVelocity", _maxAngularVelocity) &&
      !(std::isfinite(_maxAngularVelocity) && _maxAngularVelocity >= 0.0f)) {
    reader.Fail("_maxAngularVelocity", "must be a finite number of radians per second, 0 or more (0: no limit)");
  }
}

void Rigidbody::OnEnable() {
  // Set before the refresh, since the world picks a driver among live rigid bodies.
  _live = true;
  if (PhysicsWorld* world = PhysicsWorld::InUse()) world->RefreshObject(Owner());
}

void Rigidbody::Start() {
  // One collider that is not a mesh is enough to stay quiet; an object with no collider, or with
  // meshes only, reaches the warning.
  for (const Collider* c : Owner().GetComponents<Collider>()) {
    if (!dynamic_cast<const MeshCollider*>(c)) return;
  }
  Log::Warningf("Rigidbody on \"{}\" has no box, sphere or capsule collider on its object, so nothing moves it",
                Owner().Name());
}

void Rigidbody::OnDisable() {
  _live = false;
  // Goes through the body's own world; with no body driven there is nothing to hand back.
  if (_body) _body->World().RefreshObject(Owner());
}

void Rigidbody::Rebuild() {
  if (_body) _body->World().Rebuild(_body->Owner());
}

}  // namespace Engine
