// One single-channel texture holding the rasterised glyphs of every label, packed in
// shelves with a pixel of space around each. It grows in height when full; at its largest
// it starts over empty and its epoch changes, so that labels lay their text out again.
// The pixels change only by additions; the draw uploads the rows changed since it last looked.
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

  // Copies a w × h coverage bitmap (rows top first) in; none when it can never fit. May
  // grow the atlas or start it over (see Epoch).
  std::optional<AtlasRect> Add(int w, int h, const std::uint8_t* coverage);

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
  void Reset();

  int _height = InitialHeight;
  std::uint64_t _epoch = 0;
  std::vector<std::uint8_t> _pixels;
  std::vector<Shelf> _shelves;
  int _changedFirst = 0;
  int _changedLast = 0;
};

}  // namespace Engine
