// A collider's record in the physics world: its Bullet shape and collision object, and the
// bookkeeping that keeps them in step with the collider's node. Internal to engine/physics.
//
// Driven by a non-kinematic Rigidbody a collider is a dynamic btRigidBody that the simulation
// moves with its node; driven by a kinematic one, a kinematic btRigidBody that follows its node
// and pushes with the velocity of its moves. A collider without a rigid body is teleported to
// its node and so never has a velocity: Bullet gives it the contact response of a fixed body
// either way, and it is a plain btCollisionObject, half the size of a rigid body.
//
// A course has thousands of bodies, made again at each reload: they live in the slab pool,
// primitive shapes are shared through the world's ShapeCache, and only mesh colliders carry
// the parts a triangle mesh needs.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/core/slab_pool.h"
#include "engine/physics/body_list.h"
#include "engine/physics/debris_motion.h"
#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

class Collider;
class Node;
class PhysicsWorld;
class Rigidbody;

inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// A node's world pose and lossy scale.
struct WorldPose {
  Vec3 position{0.0f};
  Quat rotation = Math::Identity();
  Vec3 scale{1.0f};

  static WorldPose Of(const Node& node);
};

// Collision filter groups: solid node-driven colliders meet only dynamic bodies and triggers,
// so the static scenery never pairs with itself.
namespace CollisionGroup {
constexpr int Dynamic = 1;
constexpr int Solid = 2;
constexpr int Trigger = 4;
}  // namespace CollisionGroup

class PhysicsBody : public SlabAllocated {
 public:
  PhysicsBody(PhysicsWorld& world, Collider& collider, std::uint64_t id);
  // Leaves the world's registry and the Bullet world.
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  PhysicsWorld& World() const { return *_world; }
  Collider& Owner() const { return *_collider; }
  // Unique per attachment, so a collider that leaves and comes back starts new contacts.
  std::uint64_t Id() const { return _id; }
  // The rigid body that owns this collider's motion, if any.
  Rigidbody* Driver() const { return _driver; }
  // Moved by the simulation; every other body follows its node.
  bool IsDynamic() const { return _object && !_object->isStaticOrKinematicObject(); }
  bool IsTrigger() const { return _trigger; }
  // Shape and object are null while the collider has no usable shape (a mesh collider without
  // a mesh), and for debris, which stays out of Bullet. A primitive shape may be shared.
  btCollisionShape* Shape() const { return _shape; }
  btCollisionObject* Object() const { return _object.get(); }
  // The object as a rigid body: null for a collider without a driver (a plain object).
  btRigidBody* RigidObject() const { return _object ? btRigidBody::upcast(_object.get()) : nullptr; }
  // Driven by a debris body: its light simulation's state; none otherwise.
  DebrisMotion* Debris() const { return _debris.get(); }
  int Group() const;
  int Mask() const;

  // Makes shape and object anew for the collider's settings and the driver, at the node's
  // pose; the old object must be out of the Bullet world. False (with a warning) when the
  // collider has no usable shape.
  bool Build(Rigidbody* driver);
  // True when the node's scale or the mesh changed since Build.
  bool ShapeIsStale(const WorldPose& pose) const;
  // A box, sphere or capsule whose node's scale changed takes a shape of the new size (and a
  // dynamic body its inertia) in place, keeping its place in the Bullet world, its contacts and
  // its motion: a shrinking body costs no rebuild per step. False for a triangle mesh, which
  // must be built anew; the caller then updates the object's bounds.
  bool Rescale(const WorldPose& pose);
  // Makes the next step treat the body as moved (it was put into a new Bullet world).
  void Wake() { _moved = true; }

  // Node-driven bodies: true when neither the node nor anything above it has moved since
  // NoteNode (its kept world matrix is the one noted) and the mesh is the same, so the body
  // needs no look at its node.
  bool NodeAtRest() const;
  // Notes the node's world matrix once the body agrees with its node.
  void NoteNode();
  // Node-driven bodies asleep since before the last step, unmoved: the next step's BeginStep
  // would change nothing.
  bool Quiet() const { return !_moved && !_awake && _object->getActivationState() == ISLAND_SLEEPING; }
  // Node-driven bodies: puts the object where the node is; true if that moved it.
  bool FollowNode(const WorldPose& pose);
  // Dynamic bodies: takes the pose that game code gave the node since the last write-back.
  void TakeNodeTeleport(const WorldPose& pose);
  // Right before a step. Node-driven bodies that moved since the last step are awake, the
  // others sleep, so that resting scenery costs the step nothing.
  void BeginStep();
  // Awake at the start of the last step: only then can Bullet have changed its contacts.
  bool AwakeInStep() const { return _awake; }
  // Dynamic bodies, after a step: writes the simulated pose to the node.
  void WriteToNode();

  // The world's place for the body in its queue of objects waiting for the broadphase.
  static constexpr std::size_t NotQueued = static_cast<std::size_t>(-1);
  std::size_t QueueSlot() const { return _queueSlot; }
  void SetQueueSlot(std::size_t slot) { _queueSlot = slot; }
  // Its place in the world's list of attached bodies.
  BodyList::Links& ListLinks() { return _listLinks; }

 private:
  btTransform TransformFor(const WorldPose& pose) const;
  bool Synced(const WorldPose& pose) const {
    return pose.position == _syncedPosition && pose.rotation == _syncedRotation;
  }
  // Puts the object at the node's pose.
  void Place(const WorldPose& pose);
  // The shape for the collider at this scale, or null when it has no usable one.
  btCollisionShape* MakeShape(const Vec3& scale);
  void MakeDebris();

  // Mesh colliders' shape and what it reads: only they have one.
  struct MeshShape;
  void ReleaseShape();

  PhysicsWorld* _world;
  Collider* _collider;
  std::uint64_t _id;
  Rigidbody* _driver = nullptr;
  // A primitive shape is the world's (ShapeCache), a mesh's is the mesh part's.
  btCollisionShape* _shape = nullptr;
  std::unique_ptr<MeshShape> _meshShape;
  // Declared after the shapes it reads, so it goes first.
  std::unique_ptr<btCollisionObject> _object;
  std::unique_ptr<DebrisMotion> _debris;
  std::size_t _queueSlot = NotQueued;
  BodyList::Links _listLinks;
  glm::mat4 _seenWorld{1.0f};
  Vec3 _builtScale{1.0f};
  Vec3 _centerOffset{0.0f};  // the collider's centre, scaled, in the node's rotated frame
  // The node pose the object last agreed with: placed there, or written there by a step.
  Vec3 _syncedPosition{0.0f};
  Quat _syncedRotation = Math::Identity();
  bool _trigger = false;
  bool _seen = false;
  bool _moved = true;  // node-driven: moved (or built) since the last step
  bool _awake = false;
};

}  // namespace Engine
