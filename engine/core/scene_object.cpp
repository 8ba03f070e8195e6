/*
 * Keeps each component's Awake, OnEnable and OnDisable in line with the active flags of its object
 * and ancestors. SetActive, SetEnabled, AddComponent and reparenting all lead to the same
 * per-component flags: _awoken allows one Awake, and _enabledCalled pairs each OnDisable with an
 * earlier OnEnable. While an object is not awake, changes are only stored.
 */
#include "engine/core/scene_object.h"

#include <stdexcept>

#include "engine/core/frame_hooks.h"
#include "engine/core/interned_string.h"

namespace Engine {
namespace {

// Interned too, so that objects destroyed during static destruction still find it.
const std::string& Untagged() {
  static const std::string& untagged = InternedString("Untagged");
  return untagged;
}

}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _node(*this) {}

SceneObject::~SceneObject() = default;

const std::string& SceneObject::Tag() const { return _tag ? *_tag : Untagged(); }

// The default tag is stored as null; other tags point to a shared interned string.
void SceneObject::SetTag(std::string_view tag) { _tag = tag == Untagged() ? nullptr : &InternedString(tag); }

Node& Component::GetNode() const { return _owner->GetNode(); }

void Component::ReadFields(FieldReader&) {}

bool Component::IsActiveAndEnabled() const { return _enabled && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Under an inactive ancestor only the flag changes; the hook follows when the hierarchy becomes
  // active.
  if (!_owner->_awake || !_owner->ActiveInHierarchy()) return;
  if (enabled) {
    _owner->ActivateComponent(*this);
  } else if (_enabledCalled) {
    // Cleared before the hook, so an OnDisable that deactivates the object again does not run
    // twice.
    _enabledCalled = false;
    if (_owner->_hooks) _owner->_hooks->Leave(*this);
    OnDisable();
  }
}

bool SceneObject::Persistent() const {
  const Node* root = &_node;
  while (root->Parent()) root = root->Parent();
  return root->Owner()._persistent;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const Node* n = &_node; n; n = n->Parent()) {
    if (!n->Owner()._active) return false;
  }
  return true;
}

void SceneObject::ActivateComponent(Component& c) {
  // Awake runs even for a disabled component, as long as its object is active.
  if (!c._awoken) {
    c._awoken = true;
    c.Awake();
  }
  // Checked after Awake, which may disable or destroy the component. If Awake calls
  // SetEnabled(false), OnEnable is skipped.
  if (c._enabled && !c._enabledCalled && !c.IsDestroying()) {
    c._enabledCalled = true;
    if (_hooks) _hooks->Enter(c);
    c.OnEnable();
  }
}

void SceneObject::PropagateActivation(bool nowActive) {
  if (!_active) return;  // an inactive child keeps its own state
  // Index loops: hooks may add components or children.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (nowActive) {
      ActivateComponent(c);
    } else if (c._enabledCalled) {
      c._enabledCalled = false;
      if (_hooks) _hooks->Leave(c);
      c.OnDisable();
    }
  }
  const auto children = _node.Children();
  for (Node* child : children) child->Owner().PropagateActivation(nowActive);
}

void SceneObject::SetActive(bool active) {
  if (_active == active) return;
  const Node* parent = _node.Parent();
  const bool parentActive = !parent || parent->Owner().ActiveInHierarchy();
  if (!_awake || !parentActive) {
    _active = active;
    return;
  }
  if (active) {
    // PropagateActivation returns at once on an inactive object, so the flag goes up before the
    // call here and comes down after it in the other branch.
    _active = true;
    PropagateActivation(true);
  } else {
    PropagateActivation(false);
    _active = false;
  }
}

void SceneObject::AfterReparent(bool wasActiveInHierarchy) {
  if (!_awake) return;
  const bool now = ActiveInHierarchy();
  if (now != wasActiveInHierarchy) PropagateActivation(now);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  // The lists order an object's components by this 32-bit count.
  if (_componentsAdded == UINT32_MAX) throw std::length_error("SceneObject: too many components added to " + _name);
  // The owner must be set before activation, since Awake may already ask for the node or sibling
  // components.
  component->_owner = this;
  component->_order = ++_componentsAdded;
  Component& added = *component;
  _components.push_back(std::move(component));
  if (_awake && ActiveInHierarchy()) ActivateComponent(added);
  return added;
}

}  // namespace Engine
