/*
 * Passes object requests from game code straight to the scene graph service, while a scene change
 * is just left as a name to be picked up later.
 */
#include "engine/core/world.h"

#include "engine/core/scene_request.h"

namespace Engine {

SceneObject& World::Create(std::string name, Node* parent) {
  return Service<SceneGraph>::Get().Create(std::move(name), parent);
}

void World::Destroy(SceneObject& object) { Service<SceneGraph>::Get().Destroy(object); }

void World::Destroy(Component& component) { Service<SceneGraph>::Get().Destroy(component); }

void World::DontDestroyOnLoad(SceneObject& object) { Service<SceneGraph>::Get().MarkPersistent(object); }

// A second call before the pending name is picked up replaces the first.
void World::LoadScene(std::string name) { Service<SceneRequest>::Get().Pending = std::move(name); }

}  // namespace Engine
