// Components: the behaviour attached to scene objects (the Component and Update Method
// patterns). The engine calls the hooks in the frame order of the game loop:
// Awake on spawn, OnEnable, Start before the first Update, then FixedUpdate, Update and
// LateUpdate every frame, OnDisable and OnDestroy at the end.
#pragma once

#include <string_view>

#include "engine/core/object.h"

namespace Engine {

class Collider;
class FieldReader;
class Node;
class SceneObject;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& Owner() const { return *_owner; }
  Node& GetNode() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // Reads the component's fields from a template; unknown fields are reported by the reader.
  virtual void ReadFields(FieldReader& reader);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Called by physics when another collider enters a trigger on this or the other side.
  virtual void OnTriggerEnter(Collider& /*other*/) {}

 private:
  friend class SceneObject;
  friend class SceneGraph;
  friend class Runtime;
  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;
};

}  // namespace Engine
