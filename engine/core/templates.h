// Spawning of templates: JSON trees of objects under assets/, named by resource path
// ("Prefabs/PlayerUnit" is assets/Prefabs/PlayerUnit.json). An object entry:
//   { "name": "Runway", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//     "components": [ { "type": "RunWay", "_width": 4, ... } ],
//     "children": [ ... ],
//     "template": "Prefabs/Other" }   // the entry is an instance of another template
// Scenes (assets/Scenes/<Name>.json) are { "objects": [ entries ] }.
// All objects of a template exist before any field is read, so fields may refer to any
// object of the same template by path ({"ref": "Runway/Point3"}); Awake runs after all
// fields are read. Errors are AssetErrors naming the file, the object and the field.
#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"

namespace Engine {

class Templates {
 public:
  // Spawns a copy under the parent (or at the root), keeping the template's local pose.
  static SceneObject& Instantiate(std::string_view path, Node* parent = nullptr);
  static SceneObject& Instantiate(const TemplateRef& ref, Node* parent = nullptr) {
    return Instantiate(ref.Path(), parent);
  }
  // Spawns a copy at a world pose.
  static SceneObject& Instantiate(std::string_view path, const Vec3& position, const Quat& rotation,
                                  Node* parent = nullptr);
  static SceneObject& Instantiate(const TemplateRef& ref, const Vec3& position, const Quat& rotation,
                                  Node* parent = nullptr) {
    return Instantiate(ref.Path(), position, rotation, parent);
  }
  // Spawns a copy whose root must carry a T, and returns that component. Without one the copy
  // is destroyed and an AssetError names the template and the type (by its registered name).
  template <typename T>
  static T& Instantiate(std::string_view path, Node* parent = nullptr) {
    return RootComponent<T>(Instantiate(path, parent), path);
  }
  template <typename T>
  static T& Instantiate(const TemplateRef& ref, Node* parent = nullptr) {
    return RootComponent<T>(Instantiate(ref.Path(), parent), ref.Path());
  }
  template <typename T>
  static T& Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Node* parent = nullptr) {
    return RootComponent<T>(Instantiate(path, position, rotation, parent), path);
  }
  // Spawns the root objects of a scene file.
  static std::vector<SceneObject*> SpawnScene(std::string_view sceneName);
  static bool SceneExists(std::string_view sceneName);
  // A scene is named, never reached by a path: letters, digits, '_', '-' and '.', not
  // starting with '.'. RequireSceneName throws an AssetError for anything else.
  static bool IsSceneName(std::string_view sceneName);
  static void RequireSceneName(std::string_view sceneName);

 private:
  template <typename T>
  static T& RootComponent(SceneObject& object, std::string_view path) {
    if (T* component = object.GetComponent<T>()) return *component;
    RefuseRoot(object, path, typeid(T));
  }
  [[noreturn]] static void RefuseRoot(SceneObject& object, std::string_view path, const std::type_info& type);
};

}  // namespace Engine
