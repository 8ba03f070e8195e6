// The fonts of the interface: DejaVu Sans and DejaVu Sans Bold at any pixel size, and their
// glyphs rasterised once into the glyph atlas. Each face's file is read once, on first use,
// and every size is a view on those bytes: sizes cost no file descriptor, and only the
// MaxOpenSizes used last stay open. A font file that cannot be read is reported once and its
// labels stay empty.
//
// The atlas starts over only at the start of a frame's gather (BeginFrame), never while
// labels are built, so every rectangle a label was given holds its own glyph until the
// next frame; a glyph that finds no room waits for the next start-over, which comes at most
// once every StartOverFrames frames. When the text on screen alone overflows the atlas (a
// thousand sizes in one label), its glyphs above a raster limit are drawn from smaller
// bitmaps scaled up, the limit halving at each quick refill, so that every label shows
// whole instead of the last ones staying empty; the limit is raised again after RelaxFrames.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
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
  static constexpr std::size_t MaxOpenSizes = 16;
  static constexpr int StartOverFrames = 30;
  static constexpr int MinRasterLimit = 32;
  static constexpr int RelaxFrames = 600;

  FontLibrary() = default;
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FontMetrics Metrics(bool bold, int pixelSize) override;
  GlyphMetrics Glyph(bool bold, int pixelSize, char32_t c) override;
  float Kerning(bool bold, int pixelSize, char32_t previous, char32_t c) override;

  // Before the labels of a frame are built: starts the atlas over if a glyph found no room.
  void BeginFrame();

  GlyphAtlas& Atlas() { return _atlas; }
  const GlyphAtlas& Atlas() const { return _atlas; }
  // Glyphs rasterised so far (each once per style, size and atlas epoch).
  int GlyphsRasterised() const { return _rasterised; }
  // Sizes open now (at most MaxOpenSizes).
  std::size_t OpenSizes() const { return _open.size(); }
  // Glyphs larger than this many pixels are drawn from bitmaps of this size.
  int RasterLimit() const { return _rasterLimit; }

 private:
  using SizeKey = std::pair<bool, int>;
  struct OpenSize {
    SizeKey key;
    TTF_Font* font;
  };
  // The face's bytes, read at first use; null when the file cannot be read (reported once).
  const std::string* FaceBytes(bool bold);
  TTF_Font* FontFor(bool bold, int pixelSize);
  GlyphMetrics Rasterise(TTF_Font* font, char32_t c);

  GlyphAtlas _atlas;
  std::unique_ptr<const std::string> _faces[2];
  bool _faceRead[2] = {false, false};
  bool _openFailed[2] = {false, false};  // reported
  // The sizes open, the one used last first, and where each is in that list.
  std::list<OpenSize> _open;
  std::map<SizeKey, std::list<OpenSize>::iterator> _openByKey;
  std::unordered_map<std::uint64_t, GlyphMetrics> _glyphs;
  std::uint64_t _glyphsEpoch = 0;
  int _rasterised = 0;
  std::int64_t _frame = 0;
  std::int64_t _lastStartOver = -StartOverFrames;
  int _rasterLimit = MaxPixelSize;  // pixels: larger glyphs are drawn from this size scaled up
};

}  // namespace Engine
