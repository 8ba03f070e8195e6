// The one component of a kind that game code reaches through a static (a scene's Context, the
// screen fader, the sound manager), remembered between lookups. One runtime may run inside
// another, each with its own scene graph, so what was remembered for one graph is looked up
// again when another runs, and again once it is gone.
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene_graph.h"
#include "engine/core/service.h"

namespace Engine {

template <typename T>
class SceneInstance {
 public:
  // The running graph's instance: the one remembered, else its first T; null for none.
  T* Find() {
    const SceneGraph* graph = Service<SceneGraph>::Find();
    if (!_instance || graph != _graph) {
      _instance = graph != nullptr ? graph->FindFirst<T>() : nullptr;
      _graph = graph;
    }
    return _instance.Get();
  }
  // Remembers the instance just made for the running graph.
  void Set(T& instance) {
    _instance = &instance;
    _graph = Service<SceneGraph>::Find();
  }
  void Forget(const T& instance) {
    if (_instance.Get() == &instance) _instance.Reset();
  }

 private:
  Ref<T> _instance;
  const SceneGraph* _graph = nullptr;
};

}  // namespace Engine
