/*
 * Packs coverage bitmaps onto shelves in one byte buffer and remembers which rows changed. Add
 * asks Place for a spot, copies the bitmap in row by row and widens the changed range, which
 * TakeChangedRows hands out once and resets. StartOver drops the shelves but keeps the height
 * reached.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

GlyphAtlas::GlyphAtlas() : _pixels(static_cast<std::size_t>(Width) * InitialHeight, 0) {}

std::optional<AtlasRect> GlyphAtlas::Add(int w, int h, const std::uint8_t* coverage) {
  if (!Fits(w, h)) return std::nullopt;
  const std::optional<AtlasRect> place = Place(w, h);
  if (!place) {
    _full = true;
    return std::nullopt;
  }
  for (int row = 0; row < h; ++row) {
    std::memcpy(&_pixels[static_cast<std::size_t>(place->Y + row) * Width + place->X],
                coverage + static_cast<std::size_t>(row) * w, static_cast<std::size_t>(w));
  }
  if (_changedFirst == _changedLast) {
    _changedFirst = place->Y;
    _changedLast = place->Y + h;
  } else {
    _changedFirst = std::min(_changedFirst, place->Y);
    _changedLast = std::max(_changedLast, place->Y + h);
  }
  return place;
}

std::optional<AtlasRect> GlyphAtlas::Place(int w, int h) {
  for (Shelf& shelf : _shelves) {
    // The extra 1 keeps a free column to the right: a glyph 10 wide placed at x 1 moves NextX to
    // 12.
    if (shelf.Height >= h && shelf.NextX + w + 1 <= Width) {
      const AtlasRect r{shelf.NextX, shelf.Y, w, h};
      shelf.NextX += w + 1;
      return r;
    }
  }
  const int y = _shelves.empty() ? 1 : _shelves.back().Y + _shelves.back().Height + 1;
  // Worked on as a copy, so a refusal leaves the atlas as it was. With y 250 and h 20, 271 exceeds
  // 256 and the height doubles to 512.
  int height = _height;
  while (y + h + 1 > height && height < MaxHeight) height *= 2;
  if (y + h + 1 > height) return std::nullopt;
  if (height != _height) {
    _height = height;
    // The row width is fixed, so growing only appends zeroed rows and earlier rectangles stay
    // valid.
    _pixels.resize(static_cast<std::size_t>(Width) * _height, 0);
  }
  _shelves.push_back({y, h, 1 + w + 1});
  return AtlasRect{1, y, w, h};
}

void GlyphAtlas::StartOver() {
  ++_epoch;
  _full = false;
  _shelves.clear();
  std::fill(_pixels.begin(), _pixels.end(), std::uint8_t{0});
  _changedFirst = 0;
  _changedLast = _height;
}

std::optional<std::pair<int, int>> GlyphAtlas::TakeChangedRows() {
  if (_changedFirst == _changedLast) return std::nullopt;
  const std::pair<int, int> rows{_changedFirst, _changedLast};
  _changedFirst = _changedLast = 0;
  return rows;
}

}  // namespace Engine
