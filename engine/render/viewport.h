// Where a frame goes: the drawable surface and the picture rectangle inside it.
#pragma once

namespace Engine {

// A rectangle in pixels, x and y from the bottom-left corner (OpenGL's convention).
struct Viewport {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  float Aspect() const { return Height > 0 ? static_cast<float>(Width) / Height : 1.0f; }
  bool operator==(const Viewport&) const = default;
};

// The drawable's full size in pixels and the picture inside it; the rest is bars.
struct RenderTarget {
  int Width = 0;
  int Height = 0;
  Viewport Picture;
};

}  // namespace Engine
