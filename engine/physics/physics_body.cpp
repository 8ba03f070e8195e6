#include "engine/physics/physics_body.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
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

PhysicsBody::~PhysicsBody() { _world->Forget(*this); }

int PhysicsBody::Group() const {
  if (_trigger) return CollisionGroup::Trigger;
  return IsDynamic() ? CollisionGroup::Dynamic : CollisionGroup::Solid;
}

int PhysicsBody::Mask() const {
  if (Group() == CollisionGroup::Solid) return CollisionGroup::Dynamic | CollisionGroup::Trigger;
  return CollisionGroup::Dynamic | CollisionGroup::Solid | CollisionGroup::Trigger;
}

bool PhysicsBody::MakeShape(const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  if (const auto* box = dynamic_cast<const BoxCollider*>(_collider)) {
    _shape = std::make_unique<btBoxShape>(ToBullet(glm::max(box->Size() * s * 0.5f, Vec3(MinExtent))));
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(_collider)) {
    _shape = std::make_unique<btSphereShape>(std::max(sphere->Radius() * MaxComponent(s), MinExtent));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(_collider)) {
    // Bullet's height is the distance between the two cap centres; ours is the whole length.
    const float radius = std::max(capsule->Radius() * std::max(s.x, s.z), MinExtent);
    const float height = std::max(capsule->Height() * s.y - 2.0f * radius, 0.0f);
    _shape = std::make_unique<btCapsuleShape>(radius, height);
  } else if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(_collider)) {
    _mesh = meshCollider->SharedMesh();
    const std::string& name = _collider->Owner().Name();
    if (!_mesh) return false;  // reported by the collider's Start, in case a mesh comes first
    _meshRevision = _mesh->Revision();
    if (!_mesh->Problem().empty()) {
      Log::Warningf("MeshCollider on \"{}\" collides with nothing: {}", name, _mesh->Problem());
      return false;
    }
    if (_mesh->TriangleCount() == 0) {
      Log::Warningf("MeshCollider on \"{}\": mesh \"{}\" has no triangles, so it collides with nothing", name,
                    _mesh->Name());
      return false;
    }
    _vertices.clear();
    _vertices.reserve(_mesh->Vertices().size() * 3);
    Vec3 low(std::numeric_limits<float>::max());
    Vec3 high(-std::numeric_limits<float>::max());
    for (const Vec3& v : _mesh->Vertices()) {
      const Vec3 scaled = v * scale;
      _vertices.insert(_vertices.end(), {scaled.x, scaled.y, scaled.z});
      low = glm::min(low, scaled);
      high = glm::max(high, scaled);
    }
    _indices = _mesh->Triangles();
    _triangles = std::make_unique<btTriangleIndexVertexArray>(
        _mesh->TriangleCount(), _indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(_mesh->Vertices().size()), _vertices.data(), static_cast<int>(3 * sizeof(float)));
    // Known bounds spare Bullet six passes over the triangles to find them.
    _triangles->setPremadeAabb(ToBullet(low), ToBullet(high));
    _bvh = StripBvh::Create(_vertices, _indices, ToBullet(low), ToBullet(high));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true, false);
    shape->setOptimizedBvh(_bvh.get());
    _shape = std::move(shape);
  }
  return _shape != nullptr;
}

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

bool PhysicsBody::Build(Rigidbody* driver) {
  _object.reset();
  _shape.reset();
  _triangles.reset();
  _bvh.reset();
  _mesh.reset();
  _driver = driver;
  _trigger = _collider->IsTrigger();
  const WorldPose pose = WorldPose::Of(_collider->GetNode());
  _builtScale = pose.scale;
  _centerOffset = _collider->Center() * pose.scale;
  _moved = true;
  _seen = false;
  if (driver && driver->IsDebris() && !driver->IsKinematic()) {
    MakeDebris();
    return true;
  }
  _debris.reset();
  if (!MakeShape(pose.scale)) return false;

  const bool dynamic = driver && !driver->IsKinematic();
  const btTransform start = TransformFor(pose);
  if (driver) {
    const float mass = dynamic ? driver->Mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) _shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, _shape.get(), inertia);
    info.m_startWorldTransform = start;
    auto body = std::make_unique<btRigidBody>(info);
    if (dynamic && !driver->UseGravity()) {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    _object = std::move(body);
  } else {
    _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape.get());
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
  int flags = _object->getCollisionFlags();
  if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  _object->setCollisionFlags(flags);
  _syncedPosition = pose.position;
  _syncedRotation = pose.rotation;
  return true;
}

bool PhysicsBody::ShapeIsStale(const WorldPose& pose) const {
  return pose.scale != _builtScale || (_mesh && _mesh->Revision() != _meshRevision);
}

bool PhysicsBody::Rescale(const WorldPose& pose) {
  if (!_object || _mesh) return false;
  // The old shape stays alive until the object holds the new one.
  std::unique_ptr<btCollisionShape> old = std::move(_shape);
  if (!MakeShape(pose.scale)) {
    _shape = std::move(old);
    return false;
  }
  _object->setCollisionShape(_shape.get());
  if (IsDynamic()) {
    btRigidBody& body = *RigidObject();
    btVector3 inertia(0, 0, 0);
    _shape->calculateLocalInertia(_driver->Mass(), inertia);
    body.setMassProps(_driver->Mass(), inertia);
    body.updateInertiaTensor();
    body.activate(true);  // a body asleep on the ground must settle to its new size
  }
  _builtScale = pose.scale;
  _centerOffset = _collider->Center() * pose.scale;
  Place(pose);
  _moved = true;
  return true;
}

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
  return _seen && _collider->GetNode().LocalToWorld() == _seenWorld && !(_mesh && _mesh->Revision() != _meshRevision);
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

void PhysicsBody::TakeNodeTeleport(const WorldPose& pose) {
  if (Synced(pose)) return;
  Place(pose);
  _object->activate(true);
}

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
  node.SetPosition(FromBullet(t.getOrigin()) - rotation * _centerOffset);
  node.SetRotation(rotation);
  _syncedPosition = node.Position();
  _syncedRotation = node.Rotation();
}

}  // namespace Engine
