#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/service.h"
#include "engine/core/world.h"
#include "engine/physics/body_list.h"
#include "engine/physics/collider.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/leaf_tree.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/trigger_contacts.h"

namespace Engine {
namespace {

// 0, n/2, n/4, 3n/4, ...: the indices below n in the order of their reversed bits.
std::vector<std::size_t> BitReversedOrder(std::size_t n) {
  int bits = 0;
  while ((std::size_t{1} << bits) < n) ++bits;
  std::vector<std::size_t> order;
  order.reserve(n);
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    std::size_t reversed = 0;
    for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1u) << (bits - 1 - b);
    if (reversed < n) order.push_back(reversed);
  }
  return order;
}

constexpr std::size_t FetchAhead = 8;

// Rays longer than this are cut to it, so that an endless ray stays a finite segment.
constexpr float MaxRayLength = 1.0e6f;

// The nearest hit on colliders of the mask's layers; triggers are skipped.
struct LayerRayCallback final : btCollisionWorld::RayResultCallback {
  explicit LayerRayCallback(std::uint32_t layerMask) : mask(layerMask) {
    // Bullet's default cast onto convex shapes misses round ones by up to a millimetre.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    if (!body || body->IsTrigger()) return false;
    const int layer = body->Owner().Owner().Layer();
    return layer >= 0 && layer < 32 && (mask & Layers::Mask(layer)) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

  std::uint32_t mask;
  btVector3 normal{0, 0, 0};
};

// The nearest scenery under a debris piece: a solid collider without a rigid body.
struct GroundRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  GroundRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    return body && !body->IsTrigger() && !body->Driver();
  }
};

// How far down a piece looks for its ground.
constexpr float GroundSearch = 100.0f;

bool Reportable(const Ref<Collider>& collider) {
  return collider && collider->Body() && !collider->IsDestroying() && !collider->Owner().IsDestroying();
}

// Tells every enabled component of self's object that other entered, while both still live.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
  if (!Reportable(self)) return;
  std::vector<Ref<Component>> components;
  for (const auto& c : self->Owner().Components()) components.emplace_back(c.get());
  for (const Ref<Component>& c : components) {
    if (!Reportable(self) || !Reportable(other)) return;
    if (c && c->Enabled() && !c->IsDestroying()) c->OnTriggerEnter(*other);
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  // First, so that it outlives every Bullet object that could read its shapes.
  ShapeCache shapes;
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // In attachment order, which keeps steps reproducible; a list, so that a body leaves in
  // constant time whatever the order of a teardown.
  BodyList bodies;
  std::vector<PhysicsBody*> entering;  // waiting for the broadphase; null where one left again
  // The bodies moved by the light simulation, in the order they became debris.
  std::vector<PhysicsBody*> debris;
  // The bodies Bullet moves and the kinematic rigid bodies, in attachment order; sorted out
  // again after a body was built or left.
  std::vector<PhysicsBody*> dynamic;
  std::vector<PhysicsBody*> kinematic;
  bool sorted = false;
  // The node-driven bodies that a step's BeginStep must see: moved, or not yet asleep.
  std::vector<PhysicsBody*> stepping;

  void SortBodies() {
    if (sorted) return;
    dynamic.clear();
    kinematic.clear();
    for (PhysicsBody* b : bodies) {
      if (b->IsDynamic())
        dynamic.push_back(b);
      else if (b->Driver() && b->Object())
        kinematic.push_back(b);
    }
    sorted = true;
  }
  TriggerContacts contacts;
  std::uint64_t nextId = 1;

  // A fresh Bullet world holding every attached body.
  void CreateWorld() {
    if (world) {
      for (PhysicsBody* b : bodies) Leave(*b);
    }
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // New bodies find their pairs at the next step instead of querying every other body at
    // once: a stage adds hundreds of triggers over one long runway in a single frame.
    broadphase->m_deferedcollide = true;
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config);
    world->setGravity(ToBullet(gravity));
    // Sleeping scenery keeps its bounds; bodies that move are updated as they wake.
    world->setForceUpdateAllAabbs(false);
    for (PhysicsBody* b : bodies) {
      b->Wake();
      Enter(*b);
    }
  }

  // Bodies join the Bullet world at the next step or query, all at once (see Commit).
  void Enter(PhysicsBody& body) {
    btCollisionObject* object = body.Object();
    if (!object || object->getBroadphaseHandle() || body.QueueSlot() != PhysicsBody::NotQueued) return;
    body.SetQueueSlot(entering.size());
    entering.push_back(&body);
  }

  void Leave(PhysicsBody& body) {
    if (body.QueueSlot() != PhysicsBody::NotQueued) {
      entering[body.QueueSlot()] = nullptr;
      body.SetQueueSlot(PhysicsBody::NotQueued);
    }
    btCollisionObject* object = body.Object();
    // Bullet's world takes a rigid body out of its list of moving ones first.
    if (object && object->getBroadphaseHandle()) world->removeCollisionObject(object);
  }

  // Bullet's broadphase tree puts each new leaf beside the nearest one and rebalances only a
  // little per step: fed a course in track order it grows into a chain that every insert
  // walks. A batch as large as the tree it joins is therefore built as a tree of its own
  // (LeafTree): each body enters an empty tree, which takes it in constant time, and the
  // leaves are linked at the end. Smaller batches go in one by one. Either way they enter by
  // bit-reversed index (0, n/2, n/4, 3n/4, ...): Bullet later moves resting bodies to its tree
  // of fixed ones, one by one in the reverse order of entry, which must be as spread.
  // Attachment order stays the bodies' order for everything else.
  void Commit() {
    std::vector<PhysicsBody*> batch = std::move(entering);
    entering.clear();
    // Bodies that left again must not shift the order of the others.
    std::erase(batch, nullptr);
    if (batch.empty()) return;
    btDbvt& tree = broadphase->m_sets[0];
    const bool asTree = batch.size() >= static_cast<std::size_t>(tree.m_leaves);
    btDbvtNode* const existing = tree.m_root;
    std::vector<btDbvtNode*> leaves(asTree ? batch.size() : 0);
    const std::vector<std::size_t> order = BitReversedOrder(batch.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      // In this order a long course's bodies are long out of the cache: their lines are
      // fetched ahead, each body twice as far ahead as its Bullet object, which it points to.
      if (k + 2 * FetchAhead < order.size()) PrefetchForWrite(batch[order[k + 2 * FetchAhead]], sizeof(PhysicsBody));
      if (k + FetchAhead < order.size())
        PrefetchForWrite(batch[order[k + FetchAhead]]->Object(), sizeof(btCollisionObject));
      const std::size_t reversed = order[k];
      PhysicsBody* body = batch[reversed];
      body->SetQueueSlot(PhysicsBody::NotQueued);
      if (asTree) tree.m_root = nullptr;
      if (btRigidBody* rigid = body->RigidObject())
        world->addRigidBody(rigid, body->Group(), body->Mask());
      else
        world->addCollisionObject(body->Object(), body->Group(), body->Mask());
      if (!asTree) continue;
      const auto* proxy = static_cast<const btDbvtProxy*>(body->Object()->getBroadphaseHandle());
      if (!proxy || proxy->leaf != tree.m_root) {
        throw std::logic_error("Bullet's broadphase did not put a new body in its tree of moving ones");
      }
      leaves[reversed] = tree.m_root;
    }
    if (asTree) tree.m_root = LeafTree::Join(existing, LeafTree::Build(leaves));
  }

  // Rebuilds the body for its collider's settings and the given driver, keeping a dynamic
  // body's motion.
  void Reshape(PhysicsBody& body, Rigidbody* driver) {
    Leave(body);
    Rigidbody* old = body.Driver();
    std::optional<std::pair<btVector3, btVector3>> motion;
    if (body.IsDynamic())
      motion.emplace(body.RigidObject()->getLinearVelocity(), body.RigidObject()->getAngularVelocity());
    if (const DebrisMotion* piece = body.Debris()) motion.emplace(ToBullet(piece->Velocity), ToBullet(piece->Spin));
    if (old && old->_body == &body) old->_body = nullptr;
    body.Build(driver);
    sorted = false;
    if (driver) driver->_body = &body;
    std::erase(debris, &body);
    if (DebrisMotion* piece = body.Debris()) {
      debris.push_back(&body);
      if (motion) {
        piece->Velocity = FromBullet(motion->first);
        piece->Spin = FromBullet(motion->second);
      } else if (driver->_pendingVelocity) {
        piece->Velocity = *driver->_pendingVelocity;
        driver->_pendingVelocity.reset();
      }
    } else if (body.IsDynamic()) {
      if (motion) {
        body.RigidObject()->setLinearVelocity(motion->first);
        body.RigidObject()->setAngularVelocity(motion->second);
      } else if (driver->_pendingVelocity) {
        body.RigidObject()->setLinearVelocity(ToBullet(*driver->_pendingVelocity));
        driver->_pendingVelocity.reset();
      }
    }
    Enter(body);
  }

  // A body whose node's scale changed: resized in place, or rebuilt when it is a mesh.
  void Resize(PhysicsBody& body, const WorldPose& pose) {
    if (!body.Rescale(pose))
      Reshape(body, body.Driver());
    else if (body.Object()->getBroadphaseHandle())
      world->updateSingleAabb(body.Object());
  }

  // Node-driven bodies on the mask's layers take their nodes' poses (and rebuild after a
  // change of scale or mesh); those that a step must begin are added to stepping, if given.
  void FollowNodes(std::uint32_t layerMask, std::vector<PhysicsBody*>* stepping = nullptr) {
    for (PhysicsBody* b : bodies) {
      if (b->IsDynamic() || b->Debris()) continue;
      if (layerMask != Layers::All && !(layerMask & Layers::Mask(b->Owner().Owner().Layer()))) continue;
      if (b->Object() && b->NodeAtRest()) {
        if (stepping && !b->Quiet()) stepping->push_back(b);
        continue;
      }
      const WorldPose pose = WorldPose::Of(b->Owner().GetNode());
      if (b->ShapeIsStale(pose)) {
        Resize(*b, pose);
      } else if (b->Object() && b->FollowNode(pose) && b->Object()->getBroadphaseHandle()) {
        world->updateSingleAabb(b->Object());
      }
      b->NoteNode();
      if (stepping && b->Object()) stepping->push_back(b);
    }
  }

  // Dynamic bodies take teleports and the forces added since the last step.
  void PrepareDynamic(float step, const std::vector<PhysicsBody*>& moving) {
    for (PhysicsBody* b : kinematic) b->Driver()->_force = b->Driver()->_torque = Vec3(0.0f);  // take no forces
    for (PhysicsBody* b : moving) {
      Rigidbody* rb = b->Driver();
      const WorldPose pose = WorldPose::Of(b->Owner().GetNode());
      if (b->ShapeIsStale(pose)) Resize(*b, pose);
      b->TakeNodeTeleport(pose);
      if (rb->_force != Vec3(0.0f) || rb->_torque != Vec3(0.0f)) {
        btRigidBody& object = *b->RigidObject();
        object.applyCentralForce(ToBullet(rb->_force));
        if (rb->_maxAngularVelocity > 0.0f) {
          // The torque's step as an impulse now, so that the limit holds from this step on.
          object.applyTorqueImpulse(ToBullet(rb->_torque * step));
          LimitSpin(*b);
        } else {
          object.applyTorque(ToBullet(rb->_torque));
        }
        object.activate(true);
        rb->_force = rb->_torque = Vec3(0.0f);
      }
    }
  }

  // Moves every debris piece by one step of its light simulation.
  void StepDebris(float step) {
    for (PhysicsBody* b : debris) {
      DebrisMotion& piece = *b->Debris();
      Rigidbody& rb = *b->Driver();
      Node& node = b->Owner().GetNode();
      const DebrisMotion::Pose pose{node.Position(), node.Rotation()};
      if (!piece.GroundSought) {
        piece.GroundSought = true;
        piece.Ground = FindGround(pose.Position);
      }
      const Vec3 fall = rb.UseGravity() ? gravity : Vec3(0.0f);
      const DebrisMotion::Pose next =
          piece.Step(pose, node.LossyScale(), rb.Mass(), rb._force, rb._torque, fall, rb._maxAngularVelocity, step);
      rb._force = rb._torque = Vec3(0.0f);
      node.SetPose(next.Position, next.Rotation);
    }
  }

  // The scenery straight below the point (along gravity, or down when there is none).
  std::optional<DebrisMotion::Plane> FindGround(const Vec3& from) {
    const Vec3 down = glm::length(gravity) > 0.0f ? Math::Normalize(gravity) : Vec3(0, -1, 0);
    const btVector3 a = ToBullet(from);
    const btVector3 b = ToBullet(from + down * GroundSearch);
    GroundRayCallback callback(a, b);
    world->rayTest(a, b, callback);
    if (!callback.hasHit()) return std::nullopt;
    Vec3 normal = Math::Normalize(FromBullet(callback.m_hitNormalWorld));
    if (glm::dot(normal, down) > 0.0f) normal = -normal;  // the side the piece is on
    return DebrisMotion::Plane{FromBullet(callback.m_hitPointWorld), normal};
  }

  static void LimitSpin(PhysicsBody& b) {
    const float limit = b.Driver()->_maxAngularVelocity;
    if (!(limit > 0.0f)) return;
    const btVector3 spin = b.RigidObject()->getAngularVelocity();
    const btScalar rate = spin.length();
    if (rate > limit) b.RigidObject()->setAngularVelocity(spin * (limit / rate));
  }

  // The trigger contacts that began in this step, in id order.
  std::vector<TriggerContact> NewTriggerContacts() {
    std::vector<TriggerContact> touching;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      auto* a = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
      if (!(a->IsTrigger() || b->IsTrigger()) || !(a->AwakeInStep() || b->AwakeInStep())) continue;
      bool touches = false;
      for (int p = 0; p < m->getNumContacts() && !touches; ++p) touches = m->getContactPoint(p).getDistance() <= 0.0f;
      if (!touches) continue;
      if (a->Id() > b->Id()) std::swap(a, b);
      const std::pair key(a->Id(), b->Id());
      if (!a->IsTrigger()) std::swap(a, b);
      touching.push_back({key, a, b});
    }
    return contacts.Update(std::move(touching));
  }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) { _impl->CreateWorld(); }

PhysicsWorld::~PhysicsWorld() {
  // Colliders normally leave first; any left over lose their bodies here.
  while (!_impl->bodies.Empty()) _impl->bodies.Back().Owner()._body.reset();
}

PhysicsWorld& PhysicsWorld::Current() { return Service<PhysicsWorld>::Get(); }

PhysicsWorld* PhysicsWorld::InUse() { return Service<PhysicsWorld>::Find(); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  _impl->gravity = gravity;
  _impl->world->setGravity(ToBullet(gravity));
  // Bullet passes a new gravity only to awake bodies; sleeping ones get it too, and wake.
  for (PhysicsBody* b : _impl->bodies) {
    btRigidBody* object = b->RigidObject();
    if (!b->IsDynamic() || (object->getFlags() & BT_DISABLE_WORLD_GRAVITY)) continue;
    object->setGravity(ToBullet(gravity));
    object->activate(true);
  }
}

Vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask) const {
  const Vec3 unit = Math::Normalize(direction);
  if (unit == Vec3(0.0f) || !std::isfinite(unit.x + unit.y + unit.z) ||
      !std::isfinite(origin.x + origin.y + origin.z)) {
    Log::Warningf("Raycast from ({}, {}, {}) along ({}, {}, {}): the origin must be finite and the direction non-zero",
                  origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
    return std::nullopt;
  }
  if (!(maxDistance > 0.0f)) return std::nullopt;
  const float reach = std::min(maxDistance, MaxRayLength);
  // Only what the ray can hit needs its place now; the step syncs the rest.
  _impl->FollowNodes(layerMask);
  _impl->Commit();
  const Vec3 end = origin + unit * reach;
  LayerRayCallback callback(layerMask);
  _impl->world->rayTest(ToBullet(origin), ToBullet(end), callback);
  if (!callback.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.distance = callback.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = Math::Normalize(FromBullet(callback.normal));
  hit.collider = &static_cast<const PhysicsBody*>(callback.m_collisionObject->getUserPointer())->Owner();
  return hit;
}

void PhysicsWorld::FixedStep(float step) {
  Impl& w = *_impl;
  w.stepping.clear();
  w.FollowNodes(Layers::All, &w.stepping);
  w.SortBodies();
  // A copy: a resize in the preparation sorts the bodies again.
  const std::vector<PhysicsBody*> moving = w.dynamic;
  w.PrepareDynamic(step, moving);
  w.Commit();  // the debris pieces' ground rays meet what was attached this frame
  w.StepDebris(step);
  for (PhysicsBody* b : w.stepping) b->BeginStep();
  for (PhysicsBody* b : moving) {
    if (b->Object()) b->BeginStep();
  }
  w.world->stepSimulation(step, 0);
  for (PhysicsBody* b : moving) {
    if (!b->IsDynamic()) continue;
    Impl::LimitSpin(*b);
    b->WriteToNode();
  }
  // Callbacks may destroy, disable or add colliders: gather first, then report.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> reports;
  for (const TriggerContact& e : w.NewTriggerContacts()) reports.emplace_back(&e.first->Owner(), &e.second->Owner());
  for (const auto& [first, second] : reports) {
    Notify(first, second);
    Notify(second, first);
  }
}

ShapeCache& PhysicsWorld::Shapes() { return _impl->shapes; }

void PhysicsWorld::CommitAttached() { _impl->Commit(); }

void PhysicsWorld::AfterSceneLoad() { _impl->CreateWorld(); }

Rigidbody* PhysicsWorld::LiveRigidbody(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    // Rigidbody is final: comparing types is cheaper than a cast, and this runs for every collider made.
    const Component& component = *c;  // typeid(*c) would evaluate a call: clang warns of it
    if (typeid(component) != typeid(Rigidbody)) continue;
    auto* r = static_cast<Rigidbody*>(c.get());
    if (r->_live) return r;
  }
  return nullptr;
}

Rigidbody* PhysicsWorld::DesiredDriver(const Collider& collider) {
  return DesiredDriver(collider, LiveRigidbody(collider.Owner()));
}

Rigidbody* PhysicsWorld::DesiredDriver(const Collider& collider, Rigidbody* live) {
  if (!live) return nullptr;
  for (const auto& c : collider.Owner().Components()) {
    const auto* other = dynamic_cast<const Collider*>(c.get());
    if (other && other->Body() && !dynamic_cast<const MeshCollider*>(other)) return other == &collider ? live : nullptr;
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& collider) {
  if (collider._body) return;
  collider._body = std::make_unique<PhysicsBody>(*this, collider, _impl->nextId++);
  _impl->bodies.PushBack(*collider._body);
  Rigidbody* live = LiveRigidbody(collider.Owner());
  _impl->Reshape(*collider._body, DesiredDriver(collider, live));
  // Without a rigid body on the object no other collider's driver can change.
  if (live) RefreshObject(collider.Owner());
}

void PhysicsWorld::Detach(Collider& collider) {
  if (!collider._body) return;
  const bool driven = collider._body->Driver() != nullptr;
  collider._body.reset();
  if (driven) RefreshObject(collider.Owner());
}

void PhysicsWorld::Rebuild(Collider& collider) {
  if (collider._body) _impl->Reshape(*collider._body, collider._body->Driver());
}

void PhysicsWorld::RefreshObject(SceneObject& object) {
  for (const auto& c : object.Components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (!collider || !collider->_body) continue;
    Rigidbody* driver = DesiredDriver(*collider);
    if (collider->_body->Driver() != driver) _impl->Reshape(*collider->_body, driver);
  }
}

void PhysicsWorld::Forget(PhysicsBody& body) {
  _impl->Leave(body);
  _impl->bodies.Erase(body);
  _impl->contacts.Forget(body);
  std::erase(_impl->debris, &body);
  std::erase(_impl->stepping, &body);
  _impl->sorted = false;
  Rigidbody* driver = body.Driver();
  if (driver && driver->_body == &body) {
    // Keeps the motion for the collider that takes over, or for this one when it comes back.
    if (body.IsDynamic()) driver->_pendingVelocity = FromBullet(body.RigidObject()->getLinearVelocity());
    if (const DebrisMotion* piece = body.Debris()) driver->_pendingVelocity = piece->Velocity;
    driver->_body = nullptr;
  }
}

}  // namespace Engine
