/*
 * Owns the scene's objects and takes them from creation through activation to destruction.
 * CreateDormant adds an object to the list, and Awaken later activates it with its subtree.
 * Destruction has two stages: the Destroy calls only mark and raise _pendingDestroy, and
 * DestroyMarked runs the hooks and frees the memory, so a reference stays usable until the next
 * flush.
 */
#include "engine/core/scene_graph.h"

#include <algorithm>

namespace Engine {

SceneGraph::~SceneGraph() { DestroyAll(); }

void SceneGraph::DestroyAll() {
  for (const auto& o : _objects) MarkSubtree(*o);
  // MarkSubtree does not raise this flag, and DestroyMarked does nothing without it.
  _pendingDestroy = true;
  DestroyMarked();
}

SceneObject& SceneGraph::CreateDormant(std::string name, Node* parent) {
  _objects.push_back(std::make_unique<SceneObject>(std::move(name)));
  SceneObject& object = *_objects.back();
  // Numbers rise from 1 in order of creation.
  object._order = ++_created;
  object._hooks = &_hooks;
  if (parent) object.GetNode().SetParent(parent, false);
  return object;
}

SceneObject& SceneGraph::Create(std::string name, Node* parent) {
  SceneObject& object = CreateDormant(std::move(name), parent);
  object._awake = true;
  return object;
}

namespace {

void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& order) {
  order.push_back(&object);
  for (Node* child : object.GetNode().Children()) CollectSubtree(child->Owner(), order);
}

}  // namespace

void SceneGraph::Awaken(SceneObject& root) {
  // Most spawns are a single object, which needs no list (a list must be local: hooks may
  // spawn more).
  if (root.GetNode().Children().empty()) {
    root._awake = true;
    ActivateAll(root);
    return;
  }
  std::vector<SceneObject*> order;
  CollectSubtree(root, order);
  // The whole subtree is flagged before the first activation, so a hook on the root already finds
  // its descendants awake.
  for (SceneObject* o : order) o->_awake = true;
  for (SceneObject* o : order) ActivateAll(*o);
}

void SceneGraph::ActivateAll(SceneObject& object) {
  // Tested as each object's turn comes, since a hook on an earlier one may have destroyed or
  // deactivated it.
  if (object.IsDestroying() || !object.ActiveInHierarchy()) return;
  // Going by index and rereading the size keeps the loop valid when a hook adds a component, which
  // is then visited too.
  for (std::size_t i = 0; i < object._components.size(); ++i) object.ActivateComponent(*object._components[i]);
}

void SceneGraph::MarkSubtree(SceneObject& object) {
  object._destroying = true;
  for (const auto& c : object._components) c->_destroying = true;
  for (Node* child : object.GetNode().Children()) MarkSubtree(child->Owner());
}

void SceneGraph::Destroy(SceneObject& object) {
  if (object.IsDestroying()) return;
  MarkSubtree(object);
  _pendingDestroy = true;
}

void SceneGraph::Destroy(Component& component) {
  component._destroying = true;
  // The owner lives on; this tells DestroyMarked to look through its component list.
  component.Owner()._losingComponent = true;
  _pendingDestroy = true;
}

void SceneGraph::RunDestroyHooks(Component& c) {
  if (c._enabledCalled) {
    // Cleared before the calls, so Leave and OnDisable are not repeated if this component comes
    // through again.
    c._enabledCalled = false;
    if (c.Owner()._hooks) c.Owner()._hooks->Leave(c);
    c.OnDisable();
  }
  if (c._awoken) c.OnDestroy();
}

void SceneGraph::DestroyMarked() {
  // Hooks may destroy more objects; repeat until nothing new is marked (everything that marks
  // an object or a component sets _pendingDestroy).
  while (_pendingDestroy) {
    _pendingDestroy = false;
    std::vector<SceneObject*> dying;
    for (const auto& o : _objects) {
      if (o->IsDestroying()) {
        dying.push_back(o.get());
        continue;
      }
      // Only an object that lost a component has one to erase: the others' lists go unread.
      if (!o->_losingComponent) continue;
      o->_losingComponent = false;
      auto& comps = o->_components;
      for (std::size_t i = 0; i < comps.size(); ++i) {
        if (comps[i]->IsDestroying()) RunDestroyHooks(*comps[i]);
      }
      std::erase_if(comps, [](const auto& c) { return c->IsDestroying(); });
    }
    // Hooks run for the whole list before anything in it is freed, so one dying object can still
    // reach another.
    for (SceneObject* o : dying) {
      for (std::size_t i = 0; i < o->_components.size(); ++i) RunDestroyHooks(*o->_components[i]);
    }
    if (dying.empty()) break;
    // Children first, so that no node outlives a parent it still points to.
    std::vector<std::unique_ptr<SceneObject>> doomed;
    std::vector<std::unique_ptr<SceneObject>> kept;
    kept.reserve(_objects.size());
    for (auto& o : _objects) (o->IsDestroying() ? doomed : kept).push_back(std::move(o));
    _objects = std::move(kept);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) it->reset();
  }
}

void SceneGraph::FlushDestroyed() {
  if (_pendingDestroy) DestroyMarked();
}

void SceneGraph::DestroySceneObjects() {
  for (const auto& o : _objects) {
    if (!o->Persistent()) MarkSubtree(*o);
  }
  _pendingDestroy = true;
  DestroyMarked();
}

void SceneGraph::MarkPersistent(SceneObject& object) {
  Node* root = &object.GetNode();
  while (root->Parent()) root = root->Parent();
  // The flag goes on the topmost ancestor: with A over B over C, marking C sets it on A.
  root->Owner()._persistent = true;
}

// When names repeat, the earliest in the list wins; objects marked but not yet freed are passed
// over.
SceneObject* SceneGraph::FindByName(std::string_view name) const {
  for (const auto& o : _objects) {
    if (!o->IsDestroying() && o->Name() == name) return o.get();
  }
  return nullptr;
}

}  // namespace Engine
