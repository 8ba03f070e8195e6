/*
 * Works out the picture's rectangle once, from the drawable's size, and then maps points into it.
 * Mouse and touch positions are each scaled to drawable pixels from the top-left, then share one
 * step that flips y and subtracts the picture's corner.
 */
#include "engine/platform/screen_layout.h"

#include <charconv>

namespace Engine {

ScreenLayout::ScreenLayout(PixelSize window, PixelSize drawable)
    : _window(window), _drawable(drawable), _picture(PictureIn(drawable)) {}

// A drawable of 1281 by 720 gives a 720 square at x = 280, with 281 columns to its right.
Viewport ScreenLayout::PictureIn(PixelSize drawable) {
  if (drawable.Width <= 0 || drawable.Height <= 0) return {};
  if (drawable.Width <= drawable.Height) return {0, 0, drawable.Width, drawable.Height};
  // A spare column goes to the right bar.
  return {(drawable.Width - drawable.Height) / 2, 0, drawable.Height, drawable.Height};
}

bool ScreenLayout::HasBars() const { return !(_picture == Viewport{0, 0, _drawable.Width, _drawable.Height}); }

std::optional<PixelSize> ScreenLayout::ParseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must use up its whole part: in "720x1280x2" the second part stops at the next x
    // and is refused.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    if (value < 1 || value > 16384) return std::nullopt;
    return value;
  };
  const auto w = number(text.substr(0, x));
  const auto h = number(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return PixelSize{*w, *h};
}

Vec2 ScreenLayout::DrawableToPicture(Vec2 drawableFromTop) const {
  // In that 1281 by 720 drawable, the point (640, 180) from the top-left becomes (360, 540) in the
  // picture.
  const float fromBottom = static_cast<float>(_drawable.Height) - drawableFromTop.y;
  return {drawableFromTop.x - static_cast<float>(_picture.X), fromBottom - static_cast<float>(_picture.Y)};
}

Vec2 ScreenLayout::WindowToPicture(Vec2 windowPoint) const {
  // A window without a size would divide by zero, so its points pass unscaled.
  const float sx = _window.Width > 0 ? static_cast<float>(_drawable.Width) / _window.Width : 1.0f;
  const float sy = _window.Height > 0 ? static_cast<float>(_drawable.Height) / _window.Height : 1.0f;
  return DrawableToPicture({windowPoint.x * sx, windowPoint.y * sy});
}

Vec2 ScreenLayout::NormalizedToPicture(Vec2 normalized) const {
  return DrawableToPicture({normalized.x * _drawable.Width, normalized.y * _drawable.Height});
}

bool ScreenLayout::OnBars(Vec2 picturePoint) const {
  if (!HasBars()) return false;
  return picturePoint.x < 0.0f || picturePoint.y < 0.0f || picturePoint.x > static_cast<float>(_picture.Width) ||
         picturePoint.y > static_cast<float>(_picture.Height);
}

}  // namespace Engine
