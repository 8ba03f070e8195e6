// Components: the behaviour attached to scene objects (the Component and Update Method
// patterns). The engine calls the hooks in the frame order of the game loop:
// Awake on spawn, OnEnable, Start before the first Update, then FixedUpdate, Update and
// LateUpdate every frame, OnDisable and OnDestroy at the end.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component_list.h"
#include "engine/core/object.h"
#include "engine/core/slab_pool.h"

namespace Engine {

class Collider;
class FieldReader;
class Node;
class SceneObject;

class Component : public Object, public SlabAllocated {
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
  // The empty defaults mark the hook unused, so the frame stops calling it on every component
  // of the type (overrides must not call them).
  virtual void Start() { _unusedHooks |= StartHook; }
  virtual void FixedUpdate() { _unusedHooks |= FixedUpdateHook; }
  virtual void Update() { _unusedHooks |= UpdateHook; }
  virtual void LateUpdate() { _unusedHooks |= LateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A type that systems look up every frame (cameras, lights, renderers) returns its own
  // typeid: the scene then keeps a live list of it (SceneGraph::ForEachLive, FirstLive).
  virtual const std::type_info* LiveListType() const { return nullptr; }

 public:
  // Called by physics when another collider enters a trigger on this or the other side.
  virtual void OnTriggerEnter(Collider& /*other*/) {}

 private:
  friend class SceneObject;
  friend class SceneGraph;
  friend class FrameHooks;
  friend class ComponentList;
  static constexpr std::uint8_t FixedUpdateHook = 1;
  static constexpr std::uint8_t UpdateHook = 2;
  static constexpr std::uint8_t LateUpdateHook = 4;
  static constexpr std::uint8_t StartHook = 8;
  // Small fields first: they fill the word that Object's last field starts.
  std::uint8_t _unusedHooks = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;
  // Its place among its object's components, in the order they were added (SceneObject
  // counts them); the lists order by the owner's place first.
  std::uint32_t _order = 0;
  // Its place in each live list it can be in (ComponentList::Slot).
  std::uint32_t _listPlaces[ComponentList::SlotCount] = {ComponentList::Unlisted, ComponentList::Unlisted,
                                                         ComponentList::Unlisted, ComponentList::Unlisted,
                                                         ComponentList::Unlisted};
  SceneObject* _owner = nullptr;
};

// The component as a T, or null, as dynamic_cast gives it. A final T is told by the exact
// type alone, a comparison; dynamic_cast walks the class hierarchy, which made a tenth of a
// phone-emulated browser frame of play (MeshRenderers asking for their MeshFilter).
template <typename T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_final_v<T>) {
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace Engine
