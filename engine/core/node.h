// The pose of a scene object: local position, rotation and scale under an optional parent.
// World values are derived on request by walking up the parents; the world matrix is kept
// until the node or one above it moves, so resting scenery costs the renderer nothing to place.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/slab_allocator.h"
#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

class SceneObject;

class Node {
 public:
  using ChildVector = std::vector<Node*, SlabAllocator<Node*>>;

  explicit Node(SceneObject& owner) : _owner(&owner) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  SceneObject& Owner() const { return *_owner; }

  const Vec3& LocalPosition() const { return _localPosition; }
  const Quat& LocalRotation() const { return _localRotation; }
  const Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    Moved();
  }
  void SetLocalRotation(const Quat& q) {
    _localRotation = q;
    Moved();
  }
  void SetLocalScale(const Vec3& s) {
    _localScale = s;
    Moved();
  }
  void SetLocalPose(const Vec3& p, const Quat& q) {
    _localPosition = p;
    _localRotation = q;
    Moved();
  }

  Vec3 Position() const;
  Quat Rotation() const;
  // The product of the scales up the chain (exact only without rotated, non-uniform parents).
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPose(const Vec3& world, const Quat& rotation);

  glm::mat4 LocalMatrix() const;
  const glm::mat4& LocalToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  // Turns so that forward points at the point, with up made perpendicular to it.
  void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

  Node* Parent() const { return _parent; }
  const ChildVector& Children() const { return _children; }
  // Re-parents; keepWorldPose keeps where the object is in the world, otherwise its local pose.
  void SetParent(Node* parent, bool keepWorldPose = true);
  bool IsDescendantOf(const Node& other) const;

 private:
  // Drops the kept world matrix of this node and every node below it. A node whose matrix is
  // stale has only stale ones below it (a matrix is made after its parent's), so the walk
  // stops there.
  void Moved() {
    if (WorldStale()) return;
    _world[3][3] = 0.0f;
    for (Node* child : _children) child->Moved();
  }
  // A matrix made of translations, rotations and scales ends its last row in 1 (or NaN from
  // an infinite or NaN input), never 0: a 0 there marks the kept matrix stale, which saves a
  // flag and its padding in every node.
  bool WorldStale() const { return _world[3][3] == 0.0f; }
  // A point in the parent's space brought into this node's, given the inverse of its rotation.
  Vec3 FromParent(const Quat& inverseRotation, const Vec3& inParent) const;

  SceneObject* _owner;
  Node* _parent = nullptr;
  ChildVector _children;
  Vec3 _localPosition{0.0f};
  Quat _localRotation = Math::Identity();
  Vec3 _localScale{1.0f};
  mutable glm::mat4 _world{0.0f};  // stale until first asked for
};

}  // namespace Engine
