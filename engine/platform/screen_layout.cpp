/*
 * Fits the largest 9:16 picture into the drawable and converts input positions to picture pixels.
 * The constructor computes the picture once, and both public conversions scale their input to
 * drawable pixels before DrawableToPicture flips y and subtracts the bars.
 */
#include "engine/platform/screen_layout.h"

#include <charconv>

namespace Engine {

ScreenLayout::ScreenLayout(PixelSize window, PixelSize drawable)
    : _window(window), _drawable(drawable), _picture(Letterbox(drawable)) {}

Viewport ScreenLayout::Letterbox(PixelSize drawable) {
  if (drawable.Width <= 0 || drawable.Height <= 0) return {};
  // Integer arithmetic so that a drawable of exactly 9:16 gets the whole of it.
  const long long w = drawable.Width;
  const long long h = drawable.Height;
  Viewport picture;
  // Compares the aspect ratios by cross-multiplying. For 1920x1080, 30720 > 9720 means too wide,
  // so the height is kept and the width becomes 1080 * 9 / 16 = 607, rounded down; X is then 1313
  // / 2 = 656.
  if (w * AspectHeight > h * AspectWidth) {
    picture.Height = drawable.Height;
    picture.Width = static_cast<int>(h * AspectWidth / AspectHeight);
  } else {
    picture.Width = drawable.Width;
    picture.Height = static_cast<int>(w * AspectHeight / AspectWidth);
  }
  picture.X = (drawable.Width - picture.Width) / 2;
  picture.Y = (drawable.Height - picture.Height) / 2;
  return picture;
}

std::optional<PixelSize> ScreenLayout::ParseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must use up its whole part, so "720x1280x3" fails when parsing "1280x3" stops at
    // the second x.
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
  const float fromBottom = static_cast<float>(_drawable.Height) - drawableFromTop.y;
  return {drawableFromTop.x - static_cast<float>(_picture.X), fromBottom - static_cast<float>(_picture.Y)};
}

Vec2 ScreenLayout::WindowToPicture(Vec2 windowPoint) const {
  // An empty window size falls back to a scale of 1 and so avoids dividing by zero.
  const float sx = _window.Width > 0 ? static_cast<float>(_drawable.Width) / _window.Width : 1.0f;
  const float sy = _window.Height > 0 ? static_cast<float>(_drawable.Height) / _window.Height : 1.0f;
  return DrawableToPicture({windowPoint.x * sx, windowPoint.y * sy});
}

Vec2 ScreenLayout::NormalizedToPicture(Vec2 normalized) const {
  return DrawableToPicture({normalized.x * _drawable.Width, normalized.y * _drawable.Height});
}

}  // namespace Engine
