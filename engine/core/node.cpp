/*
 * Stores only local poses and derives world values through the chain of parents. Setters of world
 * values convert into the parent's space, write the local fields and then call Moved, which drops
 * the kept matrices from this node down; LocalToWorld makes them again when asked. A parent's
 * child list and the child's parent pointer must agree, so SetParent and the destructor change
 * both sides.
 */
#include "engine/core/node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace Engine {
namespace {

// Searched from the back: the scene graph destroys children last-created first, so tearing
// down a wide parent stays linear in its number of children.
void RemoveChild(Node::ChildVector& children, const Node* child) {
  const auto it = std::find(children.rbegin(), children.rend(), child);
  // The base of a reverse iterator lies one past its element, so it is advanced once first: for b
  // in [a, b, c] this erases b, and a and c keep their order.
  if (it != children.rend()) children.erase(std::next(it).base());
}

}  // namespace

Node::~Node() {
  for (Node* child : _children) {
    // The children are not destroyed: they become roots, and their local pose now counts as their
    // world pose.
    child->_parent = nullptr;
    child->Moved();
  }
  if (_parent) RemoveChild(_parent->_children, this);
}

Vec3 Node::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

Quat Node::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

Vec3 Node::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Node::SetPosition(const Vec3& world) {
  _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
  Moved();
}

void Node::SetRotation(const Quat& world) {
  // Normalizing keeps rounding errors from building up over repeated turns.
  _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world;
  Moved();
}

void Node::SetPose(const Vec3& world, const Quat& rotation) {
  if (!_parent || _parent->_parent) {
    SetPosition(world);
    SetRotation(rotation);
    return;
  }
  // Under a root both take the inverse of its rotation (each piece of a burst, every step):
  // found once, the same value.
  const Quat inverse = glm::inverse(_parent->_localRotation);
  _localPosition = _parent->FromParent(inverse, world);
  _localRotation = glm::normalize(inverse * rotation);
  Moved();
}

glm::mat4 Node::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
  m *= glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

const glm::mat4& Node::LocalToWorld() const {
  // The parent's matrix is made before this one, which keeps the rule Moved relies on. The
  // reference is to the kept matrix itself, so a caller that needs the value past the next move
  // must copy it.
  if (WorldStale()) _world = _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
  return _world;
}

Vec3 Node::TransformPoint(const Vec3& local) const {
  const Vec3 p = _localRotation * (local * _localScale) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
  // Undoes the transforms from the root downwards, the reverse of TransformPoint.
  const Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
  return FromParent(glm::inverse(_localRotation), inParent);
}

Vec3 Node::FromParent(const Quat& inverseRotation, const Vec3& inParent) const {
  const Vec3 unrotated = inverseRotation * (inParent - _localPosition);
  // An axis scaled to zero has lost its coordinate; 0 stands in for it instead of an infinity or
  // NaN.
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
          safeDiv(unrotated.z, _localScale.z)};
}

void Node::LookAt(const Vec3& worldPoint, const Vec3& up) {
  SetRotation(Math::LookRotation(worldPoint - Position(), up));
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
  // IsDescendantOf does not count the node itself, hence the separate test; a cycle would make the
  // walks up the parents endless.
  if (parent == _parent || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Read before the links change, since afterwards they would be computed through the new parent.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = LossyScale();
  const bool wasActive = _owner->ActiveInHierarchy();
  if (_parent) RemoveChild(_parent->_children, this);
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  Moved();
  _owner->AfterReparent(wasActive);
  if (keepWorldPose) {
    SetPosition(position);
    SetRotation(rotation);
    const Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; under a zero axis the
    // world value is taken as it is.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
    _localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)};
    Moved();
  }
}

bool Node::IsDescendantOf(const Node& other) const {
  for (const Node* n = _parent; n; n = n->_parent) {
    if (n == &other) return true;
  }
  return false;
}

}  // namespace Engine
