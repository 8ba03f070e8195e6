// The physics of one runtime over Bullet: one world per scene (made anew on scene load),
// stepped once per fixed step after FixedUpdate with a single internal step, so that runs are
// reproducible. Depends on engine/core (objects, nodes, layers) and Bullet.
//
// Each step: colliders without a dynamic rigid body take their nodes' poses, pending forces
// are applied, Bullet steps, dynamic bodies write their poses to their nodes, and then every
// trigger contact that began in the step is reported once to OnTriggerEnter of the enabled
// components on both objects: the trigger's side first, each side getting the other collider.
// Reports are gathered before any is made; a collider that a callback destroyed, disabled or
// deactivated is skipped from then on. A contact that persists is not reported again; one
// that ends (or whose collider leaves the world) and begins again is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/engine_system.h"
#include "engine/core/layers.h"
#include "math/vec.h"

namespace Engine {

class Collider;
class PhysicsBody;
class Rigidbody;
class SceneObject;
class ShapeCache;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
};

class PhysicsWorld final : public IEngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current runtime's physics world.
  static PhysicsWorld& Current();
  // The same, or null when the runtime runs without physics.
  static PhysicsWorld* InUse();

  void SetGravity(const Vec3& gravity);
  Vec3 Gravity() const;

  // The nearest hit along the ray within maxDistance against colliders on the mask's layers
  // (triggers are ignored).
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    std::uint32_t layerMask = Layers::All) const;

  // Colliders join Bullet's broadphase in batches, at the next step or ray cast; this puts
  // those attached since then in now (to time a build whole).
  void CommitAttached();

  void FixedStep(float step) override;
  void AfterSceneLoad() override;

 private:
  friend class Collider;
  friend class PhysicsBody;
  friend class Rigidbody;
  // Collider and rigid body life, from their hooks and setters.
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Rebuild(Collider& collider);
  // Re-decides which collider of the object a rigid body drives.
  void RefreshObject(SceneObject& object);
  // The object's live rigid body drives its first attached collider that can be simulated.
  static Rigidbody* DesiredDriver(const Collider& collider);
  static Rigidbody* LiveRigidbody(const SceneObject& object);
  static Rigidbody* DesiredDriver(const Collider& collider, Rigidbody* live);
  // Takes a body out of the Bullet world and the registry (from the body's destructor).
  void Forget(PhysicsBody& body);
  // The primitive shapes its bodies share.
  ShapeCache& Shapes();

  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// Ray casts on the current runtime's world, for game code.
class Physics {
 public:
  // Without physics a ray hits nothing.
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask = Layers::All) {
    PhysicsWorld* world = PhysicsWorld::InUse();
    if (!world) return std::nullopt;
    return world->Raycast(origin, direction, maxDistance, layerMask);
  }
};

}  // namespace Engine
