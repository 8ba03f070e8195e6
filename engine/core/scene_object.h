// Scene objects: a name, a tag, a layer, an active flag, a node and components.
// Objects are created and owned by the scene graph; use Ref<SceneObject> to keep a reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/slab_allocator.h"
#include "engine/core/slab_pool.h"

namespace Engine {

class FrameHooks;

class SceneObject : public Object, public SlabAllocated {
 public:
  using ComponentVector = std::vector<std::unique_ptr<Component>, SlabAllocator<std::unique_ptr<Component>>>;

  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // "Untagged" unless set.
  const std::string& Tag() const;
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return Tag() == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  Node& GetNode() { return _node; }
  const Node& GetNode() const { return _node; }

  bool ActiveSelf() const { return _active; }
  bool ActiveInHierarchy() const;
  // Calls OnEnable/OnDisable (and a pending Awake) on the subtree whose state changes.
  void SetActive(bool active);

  // Runs OnEnable or OnDisable on the subtree when a new parent changed whether it is active.
  void AfterReparent(bool wasActiveInHierarchy);

  // Kept across scene loads: the object's root was marked persistent.
  bool Persistent() const;

  // Adds a component; Awake and OnEnable run at once if the object is active and awake.
  Component& AddComponent(std::unique_ptr<Component> component);
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components) {
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) found.push_back(t);
    }
    return found;
  }
  // Depth first from this object; inactive objects only when asked.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> found;
    CollectInChildren<T>(*this, includeInactive, found);
    return found;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  const ComponentVector& Components() const { return _components; }
  void ReserveComponents(std::size_t count) { _components.reserve(count); }

 private:
  friend class SceneGraph;
  friend class Component;
  friend class ComponentList;
  template <typename T>
  static void CollectInChildren(SceneObject& o, bool includeInactive, std::vector<T*>& found) {
    if (!includeInactive && !o.ActiveInHierarchy()) return;
    auto own = o.GetComponents<T>();
    found.insert(found.end(), own.begin(), own.end());
    for (Node* child : o.GetNode().Children()) CollectInChildren<T>(child->Owner(), includeInactive, found);
  }
  void PropagateActivation(bool nowActive);
  void ActivateComponent(Component& c);

  // Small fields first: they fill the word that Object's last field starts.
  bool _active = true;
  bool _persistent = false;
  bool _awake = false;            // false while a template is still being built
  bool _losingComponent = false;  // a component of it is marked for destruction
  int _layer = 0;
  std::uint32_t _componentsAdded = 0;  // numbers the components in the order they are added
  FrameHooks* _hooks = nullptr;        // the graph's hook lists
  std::uint64_t _order = 0;            // place in creation order, set by the graph
  // Interned: a scene has a handful of tags. None for "Untagged".
  const std::string* _tag = nullptr;
  std::string _name;
  Node _node;
  ComponentVector _components;
};

template <typename T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

}  // namespace Engine
