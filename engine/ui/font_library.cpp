#include "engine/ui/font_library.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/frame_events.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/ui/ttf_library.h"

namespace Engine {
namespace {

// A font file is a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t MaxFontFileBytes = 64u << 20;

}  // namespace

FontLibrary::~FontLibrary() {
  const TtfLibrary* ttf = TtfLibrary::Get();
  for (const OpenSize& open : _open) {
    if (open.font != nullptr && ttf != nullptr) ttf->CloseFont(open.font);
  }
}

const std::string* FontLibrary::FaceBytes(bool bold) {
  const int face = bold ? 1 : 0;
  if (!_faceRead[face]) {
    _faceRead[face] = true;
    const char* file = bold ? BoldFile : RegularFile;
    RegularFile::Result read = RegularFile::Read(file, MaxFontFileBytes);
    if (read.Ok()) {
      _faces[face] = std::make_unique<const std::string>(std::move(read.bytes));
    } else {
      Log::Errorf("text: cannot open the font {} ({}); its labels stay empty", file, read.reason);
    }
  }
  return _faces[face].get();
}

TTF_Font* FontLibrary::FontFor(bool bold, int pixelSize) {
  const TtfLibrary* ttf = TtfLibrary::Get();
  if (ttf == nullptr) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
  const SizeKey key{bold, pixelSize};
  if (auto it = _openByKey.find(key); it != _openByKey.end()) {
    _open.splice(_open.begin(), _open, it->second);  // used last
    return it->second->font;
  }
  const std::string* bytes = FaceBytes(bold);
  if (bytes == nullptr) return nullptr;
  if (_open.size() >= MaxOpenSizes) {
    const OpenSize& oldest = _open.back();
    if (oldest.font != nullptr) ttf->CloseFont(oldest.font);
    _openByKey.erase(oldest.key);
    _open.pop_back();
  }
  // The stream reads the face's bytes in place; closing the font closes the stream.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  TTF_Font* font = stream == nullptr ? nullptr : ttf->OpenFontRW(stream, 1, pixelSize);
  if (font == nullptr && !std::exchange(_openFailed[bold ? 1 : 0], true)) {
    Log::Errorf("text: cannot open the font {} at {} pixels ({}); its labels stay empty", bold ? BoldFile : RegularFile,
                pixelSize, SDL_GetError());
  }
  _open.push_front({key, font});
  _openByKey[key] = _open.begin();
  return font;
}

void FontLibrary::BeginFrame() {
  ++_frame;
  const std::int64_t since = _frame - _lastStartOver;
  if (_atlas.Full() && since >= StartOverFrames) {
    // Full again soon after the last start-over: the text on screen alone does not fit, so
    // its largest glyphs are drawn from smaller bitmaps. Full after a long while: many
    // texts came and went, and the sizes are as asked again.
    _rasterLimit = since <= 4 * StartOverFrames ? std::max(MinRasterLimit, _rasterLimit / 2) : MaxPixelSize;
  } else if (_rasterLimit < MaxPixelSize && since >= RelaxFrames) {
    _rasterLimit = std::min(MaxPixelSize, _rasterLimit * 2);  // the text that overflowed may be gone
  } else {
    return;
  }
  _atlas.StartOver();
  _lastStartOver = _frame;
}

FontMetrics FontLibrary::Metrics(bool bold, int pixelSize) {
  TTF_Font* font = FontFor(bold, pixelSize);
  if (font == nullptr) return {};
  const TtfLibrary& ttf = *TtfLibrary::Get();
  // SDL_ttf gives the descent as a negative number, so -5 becomes 5 here.
  return {static_cast<float>(ttf.FontAscent(font)), static_cast<float>(-ttf.FontDescent(font)),
          static_cast<float>(ttf.FontLineSkip(font))};
}

float FontLibrary::Kerning(bool bold, int pixelSize, char32_t previous, char32_t c) {
  TTF_Font* font = FontFor(bold, pixelSize);
  // A font can only come from a loaded library, so Get() is not null on this path.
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
  GlyphMetrics glyph;
  if (TTF_Font* font = FontFor(bold, pixelSize)) {
    const int size = std::clamp(pixelSize, 1, MaxPixelSize);
    if (size <= _rasterLimit) {
      glyph = Rasterise(font, c);
    } else {
      // The bitmap of the limit's size, shared by every larger size, scaled up.
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      if (TtfLibrary::Get()->GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        const GlyphMetrics smaller = Glyph(bold, _rasterLimit, c);
        const float scale = static_cast<float>(size) / static_cast<float>(_rasterLimit);
        glyph.Advance = static_cast<float>(advance);
        glyph.Ink = {smaller.Ink.Min * scale, smaller.Ink.Max * scale};
        glyph.Atlas = smaller.Atlas;
      }
    }
  }
  // Kept also when it found no room in the atlas: it is tried again after the next start-over.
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
    } else if (!_atlas.Fits(w, h)) {
      Log::Warningf("text: a glyph of {} x {} pixels does not fit the glyph atlas; it is left out", w, h);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return glyph;
}

}  // namespace Engine
