// The component a freshly spawned template must carry at its root.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/asset_error.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace App::GameScene::Entities {

// The root's T; without one the copy is removed and an AssetError names the template.
template <typename T>
T& SpawnedComponent(Engine::SceneObject& object, std::string_view path, std::string_view typeName) {
  if (auto* component = object.GetComponent<T>()) return *component;
  Engine::World::Destroy(object);
  throw Engine::AssetError(Engine::Assets::DisplayName(std::string(path) + ".json") + ": the template's root has no " +
                           std::string(typeName) + " component");
}

}  // namespace App::GameScene::Entities
