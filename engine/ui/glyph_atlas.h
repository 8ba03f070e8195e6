// One single-channel texture holding the rasterised glyphs of every label, packed in
// shelves with a pixel of space around each. It grows in height when full; at its largest
// it refuses what does not fit and waits to be told to start over (between frames, never
// while labels are built from it): then it is empty and its epoch changes, so that labels
// lay their text out again. Between start-overs the pixels change only by additions; the
// draw uploads the rows changed since it last looked.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ui/text_layout.h"

namespace Engine {

class GlyphAtlas {
 public:
  static constexpr int Width = 2048;
  static constexpr int InitialHeight = 256;
  static constexpr int MaxHeight = 2048;

  GlyphAtlas();

  // Copies a w × h coverage bitmap (rows top first) in; none when it can never fit (Fits) or
  // finds no room until the atlas starts over (Full). May grow the atlas.
  std::optional<AtlasRect> Add(int w, int h, const std::uint8_t* coverage);
  // Whether a w × h bitmap fits an empty atlas.
  static bool Fits(int w, int h) { return w > 0 && h > 0 && w + 2 <= Width && h + 2 <= MaxHeight; }
  // A bitmap that fits found no room since the last start-over.
  bool Full() const { return _full; }
  // Empties the atlas: every rectangle handed out before is void.
  void StartOver();

  int Height() const { return _height; }
  // Changes when the atlas starts over: every rectangle handed out before is void.
  std::uint64_t Epoch() const { return _epoch; }
  // Rows of Width bytes, row 0 first; texture coordinate v = row / Height.
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  // The rows [first, last) changed since the last call, if any.
  std::optional<std::pair<int, int>> TakeChangedRows();

 private:
  struct Shelf {
    int Y;
    int Height;
    int NextX;
  };
  std::optional<AtlasRect> Place(int w, int h);

  int _height = InitialHeight;
  std::uint64_t _epoch = 0;
  bool _full = false;
  std::vector<std::uint8_t> _pixels;
  std::vector<Shelf> _shelves;
  int _changedFirst = 0;
  int _changedLast = 0;
};

}  // namespace Engine
