// The objects of the loaded scene and the persistent set, with deferred destruction.
// Destroy marks an object (and its subtree); the object goes, after OnDisable and
// OnDestroy, when the frame ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/scene_object.h"

namespace Engine {

class SceneGraph {
 public:
  SceneGraph() = default;
  ~SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  // A new, active, awake object at the world origin (or the parent's origin).
  SceneObject& Create(std::string name, Node* parent = nullptr);
  // For template building: components are added first, then Awaken runs their Awake.
  SceneObject& CreateDormant(std::string name, Node* parent = nullptr);
  // Wakes a dormant subtree: Awake and OnEnable for every active component, depth first.
  void Awaken(SceneObject& root);

  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Runs the deferred destroys; called at the end of every frame.
  void FlushDestroyed();
  // Immediately destroys every object that is not persistent (scene load).
  void DestroySceneObjects();
  // Destroys every object, persistent ones too (shutdown).
  void DestroyAll();
  // Keeps a root object (and its subtree) across scene loads.
  void MarkPersistent(SceneObject& object);

  // Objects in creation order; the span stays valid until the next create or flush.
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
  std::size_t Count() const { return _objects.size(); }

  // The live components by hook, which the frame calls.
  FrameHooks& Hooks() { return _hooks; }

  // Calls visit(T&) for each live component of a listed type T (one that returns typeid(T)
  // from LiveListType), in the scene's order: what FindAll finds among enabled components,
  // without searching the scene.
  template <typename T, typename Visit>
  void ForEachLive(Visit&& visit) {
    if (ComponentList* list = _hooks.Listed(typeid(T))) {
      list->ForEach([&](Component& c) {
        if (FrameHooks::Live(c)) visit(static_cast<T&>(c));
      });
    }
  }
  // The first live component of a listed type, or none: FindFirst without the search.
  template <typename T>
  T* FirstLive() {
    T* first = nullptr;
    if (ComponentList* list = _hooks.Listed(typeid(T))) first = static_cast<T*>(list->First(FrameHooks::Live));
    return first;
  }

  // The first active component of the type, persistent objects included.
  template <typename T>
  T* FindFirst() const {
    for (const auto& o : _objects) {
      if (o->IsDestroying() || !o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        if (auto* t = ComponentAs<T>(c.get()); t && c->Enabled() && !c->IsDestroying()) return t;
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAll() const {
    std::vector<T*> found;
    for (const auto& o : _objects) {
      if (o->IsDestroying() || !o->ActiveInHierarchy()) continue;
      auto own = o->GetComponents<T>();
      found.insert(found.end(), own.begin(), own.end());
    }
    return found;
  }
  SceneObject* FindByName(std::string_view name) const;

 private:
  static void MarkSubtree(SceneObject& object);
  // Awake and OnEnable for the components of an awake object active in the hierarchy.
  static void ActivateAll(SceneObject& object);
  static void RunDestroyHooks(Component& c);
  void DestroyMarked();

  FrameHooks _hooks;  // before the objects, which leave it as they go
  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::uint64_t _created = 0;
  bool _pendingDestroy = false;
};

}  // namespace Engine
