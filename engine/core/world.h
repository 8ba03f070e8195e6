// Object-level services for game code: create, destroy, keep across scene loads, find, and
// ask for another scene. They act on the running engine's scene graph.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_graph.h"
#include "engine/core/service.h"

namespace Engine {

class World {
 public:
  static SceneObject& Create(std::string name, Node* parent = nullptr);
  static void Destroy(SceneObject& object);
  static void Destroy(Component& component);
  static void DontDestroyOnLoad(SceneObject& object);
  template <typename T>
  static T* FindFirst() {
    return Service<SceneGraph>::Get().FindFirst<T>();
  }
  template <typename T>
  static std::vector<T*> FindAll() {
    return Service<SceneGraph>::Get().FindAll<T>();
  }
  // Loads the scene at the end of the current frame.
  static void LoadScene(std::string name);
};

}  // namespace Engine
