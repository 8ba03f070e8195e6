/*
 * Recolours a raw interface image by the same read, compute and write-back steps, using the colour
 * arithmetic shared with ordinary images.
 */
#include "base/extensions/raw_image_extension.h"

#include "base/extensions/graphic_color.h"

namespace Pavobase::Extensions::RawImageExtension {

void ModifyAlpha(Engine::RawImage& self, float alpha) { self.SetColor(GraphicColor::WithAlpha(self.Color(), alpha)); }

void ModifyBrightness(Engine::RawImage& self, float bright) {
  self.SetColor(GraphicColor::WithBrightness(self.Color(), bright));
}

}  // namespace Pavobase::Extensions::RawImageExtension
