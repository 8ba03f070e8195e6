// Colour helpers on raw interface images. Depends on engine/ui.
#pragma once

#include "engine/ui/raw_image.h"

namespace Pavobase::Extensions::RawImageExtension {

// The raw image's colour with its alpha replaced by alpha.
void ModifyAlpha(Engine::RawImage& self, float alpha);
// The raw image's colour set to (bright, bright, bright), its alpha kept.
void ModifyBrightness(Engine::RawImage& self, float bright);

}  // namespace Pavobase::Extensions::RawImageExtension
