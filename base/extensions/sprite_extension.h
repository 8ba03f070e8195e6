// Colour helper on world sprites. Depends on engine/render.
#pragma once

#include "engine/render/sprite_renderer.h"

namespace Pavobase::Extensions::SpriteExtension {

// The sprite's colour with its alpha replaced by value.
void ModifyAlpha(Engine::SpriteRenderer& self, float value);

}  // namespace Pavobase::Extensions::SpriteExtension
