#include "app/game/values/context.h"

#include "app/game/squad/player_unit_dolly.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/runtime/runtime.h"

namespace App::GameScene {

REGISTER_COMPONENT(Context, "Context");

Context* Context::Instance() {
  const Engine::SceneGraph* graph = Engine::Service<Engine::SceneGraph>::Find();
  if (!_instance || _instanceGraph != graph) {
    _instance = Engine::World::FindFirst<Context>();
    _instanceGraph = graph;
  }
  return _instance.Get();
}

void Context::ReadFields(Engine::FieldReader& reader) { reader.Read("_dolly", Dolly); }

void Context::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}

}  // namespace App::GameScene
