// The fonts of the interface: DejaVu Sans and DejaVu Sans Bold at any pixel size, opened on
// first use, and their glyphs rasterised once into the glyph atlas. A font file that cannot
// be opened is reported once and its labels stay empty.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include <SDL2/SDL_ttf.h>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_layout.h"

namespace Engine {

class FontLibrary final : public IGlyphSource {
 public:
  static constexpr const char* RegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* BoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int MaxPixelSize = 512;

  FontLibrary() = default;
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FontMetrics Metrics(bool bold, int pixelSize) override;
  GlyphMetrics Glyph(bool bold, int pixelSize, char32_t c) override;
  float Kerning(bool bold, int pixelSize, char32_t previous, char32_t c) override;

  GlyphAtlas& Atlas() { return _atlas; }
  const GlyphAtlas& Atlas() const { return _atlas; }
  // Glyphs rasterised so far (each once per style, size and atlas epoch).
  int GlyphsRasterised() const { return _rasterised; }

 private:
  TTF_Font* FontFor(bool bold, int pixelSize);
  GlyphMetrics Rasterise(TTF_Font* font, char32_t c);

  GlyphAtlas _atlas;
  std::map<std::pair<bool, int>, TTF_Font*> _fonts;  // null: could not be opened
  std::unordered_map<std::uint64_t, GlyphMetrics> _glyphs;
  std::uint64_t _glyphsEpoch = 0;
  int _rasterised = 0;
};

}  // namespace Engine
