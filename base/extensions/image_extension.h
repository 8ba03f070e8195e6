// Colour helpers on interface images. Depends on engine/ui.
#pragma once

#include "engine/ui/image.h"

namespace Pavobase::Extensions::ImageExtension {

// The image's colour with its alpha replaced by alpha.
void ModifyAlpha(Engine::Image& self, float alpha);
// The image's colour set to (bright, bright, bright), its alpha kept.
void ModifyBrightness(Engine::Image& self, float bright);

}  // namespace Pavobase::Extensions::ImageExtension
