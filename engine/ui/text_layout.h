// Lays text out in a rectangle: lines broken at explicit newlines and, when wrapping, at
// the last space that fits (a word wider than the rectangle breaks between characters);
// lines stacked from the font's line skip times the line spacing, aligned in the
// rectangle by the anchor; glyph boxes placed from the font's metrics, with kerning
// within a run. Fonts are asked for at pixel sizes (canvas size times scale factor) so that
// glyphs are rasterised for the screen; everything placed is in canvas units.
#pragma once

#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/ui_geometry.h"
#include "math/rgba.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Pixels; the descent is positive below the baseline.
struct FontMetrics {
  float Ascent = 0.0f;
  float Descent = 0.0f;
  float LineSkip = 0.0f;
};

// Where a glyph's bitmap lies in the glyph atlas, in atlas pixels (row 0 is the top row of
// the glyph).
struct AtlasRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  bool operator==(const AtlasRect&) const = default;
};

struct GlyphMetrics {
  float Advance = 0.0f;  // pixels
  UiRect Ink;            // pixels from the pen on the baseline, y up; empty for blanks
  AtlasRect Atlas;
};

// Fonts by style and pixel size: the font library, or a test's fixed metrics.
class IGlyphSource {
 public:
  virtual ~IGlyphSource() = default;
  virtual FontMetrics Metrics(bool bold, int pixelSize) = 0;
  virtual GlyphMetrics Glyph(bool bold, int pixelSize, char32_t c) = 0;
  // Extra advance between two characters, pixels.
  virtual float Kerning(bool bold, int pixelSize, char32_t previous, char32_t c) = 0;
};

struct TextSettings {
  float FontSize = 36.0f;  // canvas units
  bool Bold = false;
  Rgba Color{1.0f};
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool Wrap = true;
  float LineSpacing = 1.0f;
};

struct PlacedGlyph {
  UiRect Box;  // canvas units, in the rectangle's space
  AtlasRect Atlas;
  Rgba Color{1.0f};
};

struct TextLayout {
  // Glyphs are rasterised at most this many pixels high, whatever the size and the screen's
  // scale: larger text is drawn from them scaled up, not from a glyph bitmap without bound.
  static constexpr int MaxPixelSize = 2048;

  std::vector<PlacedGlyph> Glyphs;
  float Width = 0.0f;   // of the widest line, trailing spaces left out
  float Height = 0.0f;  // of all lines
  int Lines = 0;

  static TextLayout Build(const std::vector<TextSpan>& spans, const TextSettings& settings, const UiRect& rect,
                          float scaleFactor, IGlyphSource& glyphs);
};

// UTF-8 to code points; a malformed sequence gives U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine
