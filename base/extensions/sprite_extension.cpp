/*
 * Fades a world sprite by writing back its current colour with only the alpha exchanged.
 */
#include "base/extensions/sprite_extension.h"

#include "base/extensions/graphic_color.h"

namespace Pavobase::Extensions::SpriteExtension {

void ModifyAlpha(Engine::SpriteRenderer& self, float value) {
  self.SetColor(GraphicColor::WithAlpha(self.Color(), value));
}

}  // namespace Pavobase::Extensions::SpriteExtension
