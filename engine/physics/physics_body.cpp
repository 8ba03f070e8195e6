/*
 * Turns one collider into a Bullet shape and collision object, then carries poses both ways
 * between that object and the node. Build must come first, because the placing and stepping
 * methods use the object without checking that there is one. For node-driven bodies FollowNode
 * places the object and marks it as moved, and BeginStep turns that mark into awake or asleep. For
 * dynamic bodies TakeNodeTeleport runs before the step and WriteToNode after it. Both directions
 * share the last agreed pose, compared exactly, to tell an outside move from the body's own.
 */
#include "engine/physics/physics_body.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/strip_bvh.h"

namespace Engine {
namespace {

// Keeps shapes of zero size out of Bullet, whose algorithms divide by extents.
constexpr float MinExtent = 0.0005f;

float MaxComponent(const Vec3& v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

WorldPose WorldPose::Of(const Node& node) { return {node.Position(), node.Rotation(), node.LossyScale()}; }

PhysicsBody::PhysicsBody(PhysicsWorld& world, Collider& collider, std::uint64_t id)
    : _world(&world), _collider(&collider), _id(id) {}

// The body is forgotten while its object still exists. The object then goes before the shape it
// points to.
PhysicsBody::~PhysicsBody() {
  _world->Forget(*this);
  _object.reset();
  ReleaseShape();
}

// The trigger test comes first, so a dynamic trigger is in the Trigger group. A body without an
// object is not dynamic and counts as Solid.
int PhysicsBody::Group() const {
  if (_trigger) return CollisionGroup::Trigger;
  return IsDynamic() ? CollisionGroup::Dynamic : CollisionGroup::Solid;
}

// Bullet's usual filter pairs two objects only if each one's mask holds the other's group. Solid
// has mask 1 | 4 = 5, and 5 & 2 is 0, so two solids never pair, while two triggers do (7 & 4).
int PhysicsBody::Mask() const {
  if (Group() == CollisionGroup::Solid) return CollisionGroup::Dynamic | CollisionGroup::Trigger;
  return CollisionGroup::Dynamic | CollisionGroup::Solid | CollisionGroup::Trigger;
}

// Members are destroyed in reverse order: the shape first, then the tree and the index array it
// reads, and the vectors last. The array keeps raw pointers into the vectors, so they must not
// grow or be reassigned once it is made.
struct PhysicsBody::MeshShape {
  std::shared_ptr<Mesh> mesh;
  std::uint64_t revision = 0;
  // Scaled vertex copies and indices that the triangle shape reads; declared before it.
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<StripBvh> bvh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;

  bool Changed() const { return mesh->Revision() != revision; }
};

// Only primitive shapes go back to the cache; a mesh shape dies with its part. The part can exist
// while the shape is null, after an unusable mesh. No object may still use the shape here.
void PhysicsBody::ReleaseShape() {
  if (_shape && !_meshShape) _world->Shapes().Release(*_shape);
  _shape = nullptr;
  _meshShape.reset();
}

// Primitives take the scale without its sign, since mirroring does not change them. A mesh uses
// the signed scale below, so its vertices really are mirrored.
btCollisionShape* PhysicsBody::MakeShape(const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  ShapeCache& shapes = _world->Shapes();
  if (const auto* box = dynamic_cast<const BoxCollider*>(_collider)) {
    // Bullet takes half extents: a size of 2 at scale 3 gives 3.
    return &shapes.Box(ToBullet(glm::max(box->Size() * s * 0.5f, Vec3(MinExtent))));
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(_collider)) {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    return &shapes.Sphere(std::max(sphere->Radius() * MaxComponent(s), MinExtent));
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(_collider)) {
    // Bullet's height is the distance between the two cap centres; ours is the whole length.
    const float radius = std::max(capsule->Radius() * std::max(s.x, s.z), MinExtent);
    // Length 3 with radius 0.5 leaves 2 between the centres. A length below two radii gives 0,
    // which is a sphere.
    const float height = std::max(capsule->Height() * s.y - 2.0f * radius, 0.0f);
    return &shapes.Capsule(radius, height);
  }
  const auto* meshCollider = dynamic_cast<const MeshCollider*>(_collider);
  if (!meshCollider || !meshCollider->SharedMesh()) return nullptr;  // reported by the collider's Start
  // Kept even when the mesh is unusable, so that a later change of its data is seen.
  _meshShape = std::make_unique<MeshShape>();
  MeshShape& part = *_meshShape;
  part.mesh = meshCollider->SharedMesh();
  const Mesh& mesh = *part.mesh;
  const std::string& name = _collider->Owner().Name();
  // Noted before the checks below, so an unusable mesh counts as changed only once its revision
  // moves on.
  part.revision = mesh.Revision();
  if (!mesh.Problem().empty()) {
    Log::Warningf("MeshCollider on \"{}\" collides with nothing: {}", name, mesh.Problem());
    return nullptr;
  }
  if (mesh.TriangleCount() == 0) {
    Log::Warningf("MeshCollider on \"{}\": mesh \"{}\" has no triangles, so it collides with nothing", name,
                  mesh.Name());
    return nullptr;
  }
  part.vertices.reserve(mesh.Vertices().size() * 3);
  Vec3 low(std::numeric_limits<float>::max());
  Vec3 high(-std::numeric_limits<float>::max());
  for (const Vec3& v : mesh.Vertices()) {
    // A negative scale swaps the ends of a range: x from 1 to 2 at scale -1 runs from -2 to -1.
    // The bounds are therefore taken from the scaled vertices.
    const Vec3 scaled = v * scale;
    part.vertices.insert(part.vertices.end(), {scaled.x, scaled.y, scaled.z});
    low = glm::min(low, scaled);
    high = glm::max(high, scaled);
  }
  part.indices = mesh.Triangles();
  part.triangles = std::make_unique<btTriangleIndexVertexArray>(
      mesh.TriangleCount(), part.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh.Vertices().size()), part.vertices.data(), static_cast<int>(3 * sizeof(float)));
  // Known bounds spare Bullet six passes over the triangles to find them.
  part.triangles->setPremadeAabb(ToBullet(low), ToBullet(high));
  part.bvh = StripBvh::Create(part.vertices, part.indices, ToBullet(low), ToBullet(high));
  // The constructor reads the bounds, so they must be set by now. The last argument stops Bullet
  // from building its own tree; the one handed over next stays owned by the mesh part.
  part.shape = std::make_unique<btBvhTriangleMeshShape>(part.triangles.get(), true, false);
  part.shape->setOptimizedBvh(part.bvh.get());
  return part.shape.get();
}

// Sizes and centre are the collider's own, without the node's scale.
void PhysicsBody::MakeDebris() {
  auto debris = std::make_unique<DebrisMotion>();
  if (_debris) *debris = *_debris;  // a rebuilt piece keeps its motion and its ground
  debris->Center = _collider->Center();
  if (const auto* box = dynamic_cast<const BoxCollider*>(_collider)) {
    debris->Kind = DebrisMotion::Shape::Box;
    debris->Size = box->Size();
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(_collider)) {
    debris->Kind = DebrisMotion::Shape::Sphere;
    debris->Radius = sphere->Radius();
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(_collider)) {
    debris->Kind = DebrisMotion::Shape::Capsule;
    debris->Radius = capsule->Radius();
    debris->Height = capsule->Height();
  }
  _debris = std::move(debris);
}

// Can be called again at any time the object is out of the Bullet world. The scale is recorded
// even on failure, so ShapeIsStale still works for a body that got no shape.
bool PhysicsBody::Build(Rigidbody* driver) {
  _object.reset();
  ReleaseShape();
  _driver = driver;
  _trigger = _collider->IsTrigger();
  const WorldPose pose = WorldPose::Of(_collider->GetNode());
  _builtScale = pose.scale;
  // TransformFor reads this offset, so it must be set before the start transform is computed.
  _centerOffset = _collider->Center() * pose.scale;
  _moved = true;
  _seen = false;
  // Debris succeeds with neither shape nor object.
  if (driver && driver->IsDebris() && !driver->IsKinematic()) {
    MakeDebris();
    return true;
  }
  _debris.reset();
  _shape = MakeShape(pose.scale);
  if (!_shape) return false;

  const bool dynamic = driver && !driver->IsKinematic();
  const btTransform start = TransformFor(pose);
  if (driver) {
    const float mass = dynamic ? driver->Mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) _shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, _shape, inertia);
    info.m_startWorldTransform = start;
    auto body = std::make_unique<btRigidBody>(info);
    if (dynamic && !driver->UseGravity()) {
      // Without this flag, adding the body to the Bullet world would give it the world's gravity
      // again.
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    _object = std::move(body);
  } else {
    _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape);
    _object->setWorldTransform(start);
    _object->setInterpolationWorldTransform(start);
    // The contact material a rigid body would have been given.
    const btRigidBody::btRigidBodyConstructionInfo material(0.0f, nullptr, nullptr);
    _object->setFriction(material.m_friction);
    _object->setRollingFriction(material.m_rollingFriction);
    _object->setSpinningFriction(material.m_spinningFriction);
    _object->setRestitution(material.m_restitution);
  }
  _object->setUserPointer(this);
  // Starts from the flags the object already has, because Bullet marks a rigid body of zero mass
  // as static in its constructor.
  int flags = _object->getCollisionFlags();
  if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  _object->setCollisionFlags(flags);
  _syncedPosition = pose.position;
  _syncedRotation = pose.rotation;
  return true;
}

bool PhysicsBody::ShapeIsStale(const WorldPose& pose) const {
  return pose.scale != _builtScale || (_meshShape && _meshShape->Changed());
}

// Velocities are left alone, so a dynamic body moves on as before.
bool PhysicsBody::Rescale(const WorldPose& pose) {
  if (!_object || _meshShape) return false;
  // The old shape is given back once the object holds the new one; others may share either,
  // so neither is changed.
  btCollisionShape* const shape = MakeShape(pose.scale);
  if (!shape) return false;
  _object->setCollisionShape(shape);
  _world->Shapes().Release(*_shape);
  _shape = shape;
  if (IsDynamic()) {
    btRigidBody& body = *RigidObject();
    btVector3 inertia(0, 0, 0);
    _shape->calculateLocalInertia(_driver->Mass(), inertia);
    body.setMassProps(_driver->Mass(), inertia);
    // setMassProps changes only the local inertia; this brings the world-space tensor up to date
    // with it.
    body.updateInertiaTensor();
    body.activate(true);  // a body asleep on the ground must settle to its new size
  }
  _builtScale = pose.scale;
  // Must precede Place, which uses the offset: a centre of (0, 1, 0) at scale 0.5 now lies 0.5
  // above the node.
  _centerOffset = _collider->Center() * pose.scale;
  Place(pose);
  _moved = true;
  return true;
}

// The offset turns with the node: with offset (1, 0, 0), a node at (5, 0, 0) turned 90 degrees
// about y puts the object at (5, 0, -1).
btTransform PhysicsBody::TransformFor(const WorldPose& pose) const {
  return btTransform(ToBullet(pose.rotation), ToBullet(pose.position + pose.rotation * _centerOffset));
}

void PhysicsBody::Place(const WorldPose& pose) {
  const btTransform target = TransformFor(pose);
  _object->setWorldTransform(target);
  // The step gives awake kinematic bodies the velocity from the interpolation pose to this
  // one: a kinematic rigid body keeps its last step's pose there and so pushes with the move;
  // a plain collider, or a dynamic body, is just put in its place.
  if (!_driver || IsDynamic()) _object->setInterpolationWorldTransform(target);
  _syncedPosition = pose.position;
  _syncedRotation = pose.rotation;
}

bool PhysicsBody::NodeAtRest() const {
  return _seen && _collider->GetNode().LocalToWorld() == _seenWorld && !(_meshShape && _meshShape->Changed());
}

void PhysicsBody::NoteNode() {
  _seenWorld = _collider->GetNode().LocalToWorld();
  _seen = true;
}

bool PhysicsBody::FollowNode(const WorldPose& pose) {
  if (Synced(pose)) return false;
  Place(pose);
  _moved = true;
  return true;
}

// The velocity is kept. A sleeping body is woken, or it would hang at its new place without being
// simulated.
void PhysicsBody::TakeNodeTeleport(const WorldPose& pose) {
  if (Synced(pose)) return;
  Place(pose);
  _object->activate(true);
}

// A node-driven body that moved once is awake for one step. The next call zeroes its velocity and
// puts it to sleep, and later calls change nothing until it moves again.
void PhysicsBody::BeginStep() {
  if (IsDynamic()) {
    _awake = _object->isActive();
    return;
  }
  _awake = _moved;
  if (_moved) {
    _object->forceActivationState(ACTIVE_TAG);
    _object->setDeactivationTime(0);
  } else if (_object->getActivationState() != ISLAND_SLEEPING) {
    // Bullet leaves sleeping bodies' velocities alone: a kinematic body at rest has none.
    if (btRigidBody* body = RigidObject()) {
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
    }
    _object->forceActivationState(ISLAND_SLEEPING);
  }
  _moved = false;
}

void PhysicsBody::WriteToNode() {
  const btTransform& t = _object->getWorldTransform();
  const Quat rotation = FromBullet(t.getRotation());
  Node& node = _collider->GetNode();
  // The inverse of TransformFor: the turned offset is taken off the object's origin.
  node.SetPosition(FromBullet(t.getOrigin()) - rotation * _centerOffset);
  node.SetRotation(rotation);
  // Read back from the node rather than kept from above, since a node under a parent may return
  // slightly different values. The exact comparison in Synced would take that rounding for a
  // teleport.
  _syncedPosition = node.Position();
  _syncedRotation = node.Rotation();
}

}  // namespace Engine
