#include "app/game/values/context.h"

#include "engine/core/component_registry.h"
#include "engine/runtime/runtime.h"

namespace App::GameScene {

REGISTER_COMPONENT(Context, "Context");

Context* Context::Instance() {
  if (!_instance) _instance = Engine::World::FindFirst<Context>();
  return _instance.Get();
}

void Context::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}

}  // namespace App::GameScene
