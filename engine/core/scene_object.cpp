#include "engine/core/scene_object.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _node(*this) {}

SceneObject::~SceneObject() = default;

Node& Component::GetNode() const { return _owner->GetNode(); }

void Component::ReadFields(FieldReader&) {}

bool Component::IsActiveAndEnabled() const { return _enabled && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (!_owner->_awake || !_owner->ActiveInHierarchy()) return;
  if (enabled) {
    _owner->ActivateComponent(*this);
  } else if (_enabledCalled) {
    _enabledCalled = false;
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
  if (!c._awoken) {
    c._awoken = true;
    c.Awake();
  }
  if (c._enabled && !c._enabledCalled && !c.IsDestroying()) {
    c._enabledCalled = true;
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
    _active = true;
    PropagateActivation(true);
  } else {
    PropagateActivation(false);
    _active = false;
  }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  component->_owner = this;
  Component& added = *component;
  _components.push_back(std::move(component));
  if (_awake && ActiveInHierarchy()) ActivateComponent(added);
  return added;
}

}  // namespace Engine
