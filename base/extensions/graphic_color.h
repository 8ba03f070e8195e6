// The colour arithmetic the image helpers share. Depends on math/.
#pragma once

#include "math/rgba.h"

namespace Pavobase::Extensions::GraphicColor {

// The colour with its alpha replaced.
inline Rgba WithAlpha(const Rgba& color, float alpha) { return {color.r, color.g, color.b, alpha}; }
// Grey of the given brightness in every channel, the alpha kept.
inline Rgba WithBrightness(const Rgba& color, float bright) { return {bright, bright, bright, color.a}; }

}  // namespace Pavobase::Extensions::GraphicColor
