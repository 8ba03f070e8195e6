#include "engine/ui/font_library.h"

#include <algorithm>
#include <vector>

#include "engine/core/frame_events.h"
#include "engine/core/log.h"
#include "engine/ui/ttf_library.h"

namespace Engine {

FontLibrary::~FontLibrary() {
  const TtfLibrary* ttf = TtfLibrary::Get();
  for (auto& [key, font] : _fonts) {
    if (font != nullptr && ttf != nullptr) ttf->CloseFont(font);
  }
}

TTF_Font* FontLibrary::FontFor(bool bold, int pixelSize) {
  const TtfLibrary* ttf = TtfLibrary::Get();
  if (ttf == nullptr) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
  const auto key = std::make_pair(bold, pixelSize);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  const char* file = bold ? BoldFile : RegularFile;
  TTF_Font* font = ttf->OpenFont(file, pixelSize);
  if (font == nullptr) {
    const bool reported = std::any_of(_fonts.begin(), _fonts.end(), [&](const auto& entry) {
      return entry.first.first == bold && entry.second == nullptr;
    });
    if (!reported) Log::Errorf("text: cannot open the font {} ({}); its labels stay empty", file, SDL_GetError());
  }
  _fonts.emplace(key, font);
  return font;
}

FontMetrics FontLibrary::Metrics(bool bold, int pixelSize) {
  TTF_Font* font = FontFor(bold, pixelSize);
  if (font == nullptr) return {};
  const TtfLibrary& ttf = *TtfLibrary::Get();
  return {static_cast<float>(ttf.FontAscent(font)), static_cast<float>(-ttf.FontDescent(font)),
          static_cast<float>(ttf.FontLineSkip(font))};
}

float FontLibrary::Kerning(bool bold, int pixelSize, char32_t previous, char32_t c) {
  TTF_Font* font = FontFor(bold, pixelSize);
  return font == nullptr ? 0.0f : static_cast<float>(TtfLibrary::Get()->KerningSizeGlyphs32(font, previous, c));
}

GlyphMetrics FontLibrary::Glyph(bool bold, int pixelSize, char32_t c) {
  if (_atlas.Epoch() != _glyphsEpoch) {
    _glyphs.clear();
    _glyphsEpoch = _atlas.Epoch();
  }
  const std::uint64_t key = static_cast<std::uint64_t>(c) |
                            static_cast<std::uint64_t>(std::clamp(pixelSize, 1, MaxPixelSize)) << 21 |
                            static_cast<std::uint64_t>(bold) << 40;
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  TTF_Font* font = FontFor(bold, pixelSize);
  const GlyphMetrics glyph = font == nullptr ? GlyphMetrics{} : Rasterise(font, c);
  if (_atlas.Epoch() != _glyphsEpoch) {  // the atlas started over to make room for this one
    _glyphs.clear();
    _glyphsEpoch = _atlas.Epoch();
  }
  _glyphs.emplace(key, glyph);
  return glyph;
}

GlyphMetrics FontLibrary::Rasterise(TTF_Font* font, char32_t c) {
  const TtfLibrary& ttf = *TtfLibrary::Get();
  GlyphMetrics glyph;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (ttf.GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
  glyph.Advance = static_cast<float>(advance);
  SDL_Surface* rendered = ttf.RenderGlyph32Blended(font, c, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return glyph;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return glyph;
  ++_rasterised;
  FrameEvents::Note(FrameEvent::Glyph);
  SDL_LockSurface(surface);
  auto alphaAt = [&](int x, int y) {
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
  };
  // The bitmap is as wide as the advance and as high as the font; keep only the inked part.
  int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 >= 0) {
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) coverage[static_cast<std::size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
    }
    if (const auto place = _atlas.Add(w, h, coverage.data())) {
      // The bitmap starts at the pen, or left of it by a negative bearing, and at the ascent.
      const float left = static_cast<float>(std::min(0, minX) + x0);
      const float top = static_cast<float>(ttf.FontAscent(font) - y0);
      glyph.Ink = {{left, top - static_cast<float>(h)}, {left + static_cast<float>(w), top}};
      glyph.Atlas = *place;
    } else {
      Log::Warningf("text: a glyph of {} x {} pixels does not fit the glyph atlas; it is left out", w, h);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return glyph;
}

}  // namespace Engine
