/*
 * Lets callers find the loaded scene's Context without holding a reference, and forgets the
 * component again when it is destroyed.
 */
#include "app/game/values/context.h"

#include "app/game/squad/player_unit_dolly.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace App::GameScene {

REGISTER_COMPONENT(Context, "Context");

Context* Context::Instance() { return _instance.Find(); }

void Context::ReadFields(Engine::FieldReader& reader) { reader.Read("_dolly", Dolly); }

void Context::OnDestroy() { _instance.Forget(*this); }

}  // namespace App::GameScene
