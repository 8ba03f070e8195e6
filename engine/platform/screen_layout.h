// Where the picture sits in the window, and how window positions map into it. The picture is
// the whole window whenever the window is at most as wide as it is high, whatever its shape;
// a wider window (a desktop window in landscape) gets the largest centred square, with black
// bars left and right that take no presses. Pure arithmetic over sizes, kept apart from SDL
// so it can be tested.
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/viewport.h"
#include "math/vec.h"

namespace Engine {

struct PixelSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const PixelSize&) const = default;
};

class ScreenLayout {
 public:
  ScreenLayout() = default;
  // window: size in window coordinates (SDL's points); drawable: size in pixels (larger on HiDPI).
  ScreenLayout(PixelSize window, PixelSize drawable);

  // The picture in a drawable of that size: all of it up to a square, else the largest
  // centred square; whole pixels, x and y from the bottom-left.
  static Viewport PictureIn(PixelSize drawable);
  // "720x1280" → {720, 1280}; nothing for anything else (sizes from 1 to 16384).
  static std::optional<PixelSize> ParseSize(std::string_view text);

  PixelSize WindowSize() const { return _window; }
  PixelSize DrawableSize() const { return _drawable; }
  const Viewport& Picture() const { return _picture; }
  RenderTarget Target() const { return {_drawable.Width, _drawable.Height, _picture}; }
  // Whether part of the drawable lies beside the picture.
  bool HasBars() const;

  // A point in window coordinates (origin top-left, as SDL reports) to pixels of the picture
  // from its bottom-left corner. Points on the bars fall outside 0..picture size.
  Vec2 WindowToPicture(Vec2 windowPoint) const;
  // A touch position normalised to the window (0..1 from the top-left) to picture pixels.
  Vec2 NormalizedToPicture(Vec2 normalized) const;
  // Whether a press at that point (picture pixels) starts nothing: it lies on a bar. The
  // picture's far edges count as inside, since a window's last pixel row or a touch at 1.0
  // maps onto them.
  bool OnBars(Vec2 picturePoint) const;

 private:
  Vec2 DrawableToPicture(Vec2 drawableFromTop) const;

  PixelSize _window;
  PixelSize _drawable;
  Viewport _picture;
};

}  // namespace Engine
