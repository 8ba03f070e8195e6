/*
 * Recolours an interface image by reading its colour, passing it through the shared colour
 * arithmetic and writing the whole colour back.
 */
#include "base/extensions/image_extension.h"

#include "base/extensions/graphic_color.h"

namespace Pavobase::Extensions::ImageExtension {

void ModifyAlpha(Engine::Image& self, float alpha) { self.SetColor(GraphicColor::WithAlpha(self.Color(), alpha)); }

void ModifyBrightness(Engine::Image& self, float bright) {
  self.SetColor(GraphicColor::WithBrightness(self.Color(), bright));
}

}  // namespace Pavobase::Extensions::ImageExtension
