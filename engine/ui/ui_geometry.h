// Flat geometry of the interface: axis-aligned rectangles and 2D affine maps, in canvas
// units or screen pixels (x right, y up from the bottom-left corner).
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "math/vec.h"

namespace Engine {

struct UiRect {
  Vec2 Min{0.0f};
  Vec2 Max{0.0f};

  static UiRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }

  float Width() const { return Max.x - Min.x; }
  float Height() const { return Max.y - Min.y; }
  Vec2 Size() const { return Max - Min; }
  Vec2 Center() const { return (Min + Max) * 0.5f; }
  bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y; }
  // Min edges inside, max edges outside, so that neighbours never both hold a point.
  bool Contains(Vec2 p) const { return p.x >= Min.x && p.x < Max.x && p.y >= Min.y && p.y < Max.y; }
  // The overlap; empty (Min beyond Max) when there is none.
  UiRect Intersect(const UiRect& other) const { return {glm::max(Min, other.Min), glm::min(Max, other.Max)}; }
  bool operator==(const UiRect&) const = default;
};

// p' = Linear * p + Offset.
struct UiTransform {
  glm::mat2 Linear{1.0f};
  Vec2 Offset{0.0f};

  static UiTransform Scale(float s) { return {glm::mat2(s), Vec2(0.0f)}; }

  Vec2 Apply(Vec2 p) const { return Linear * p + Offset; }
  // This map after the other one: (a * b)(p) = a(b(p)).
  UiTransform operator*(const UiTransform& b) const { return {Linear * b.Linear, Linear * b.Offset + Offset}; }
  // None when the map squashes the plane onto a line (a zero scale).
  std::optional<UiTransform> Inverse() const {
    const float det = glm::determinant(Linear);
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const glm::mat2 inv = glm::inverse(Linear);
    return UiTransform{inv, -(inv * Offset)};
  }
  // The bounding box of a rectangle's mapped corners.
  UiRect Bounds(const UiRect& r) const {
    const Vec2 corners[] = {Apply(r.Min), Apply({r.Min.x, r.Max.y}), Apply(r.Max), Apply({r.Max.x, r.Min.y})};
    UiRect box{corners[0], corners[0]};
    for (const Vec2& c : corners) {
      box.Min = glm::min(box.Min, c);
      box.Max = glm::max(box.Max, c);
    }
    return box;
  }
};

}  // namespace Engine
