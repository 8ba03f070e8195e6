// The rectangle of an interface object inside its parent's rectangle (or the canvas's):
// anchors (fractions of the parent), a pivot (fraction of its own size), the pivot's
// offset from the anchors and the size beyond the anchors' span, all in canvas units.
// The object node's local rotation and scale apply about the pivot, and its local x and y
// add to the anchored position (so node tweens move widgets).
//
// Template fields of "RectNode" (defaults in brackets):
//   "_anchorMin" [0.5, 0.5], "_anchorMax" [0.5, 0.5]   0..1 of the parent rectangle
//   "_pivot" [0.5, 0.5]                                0..1 of the own rectangle
//   "_anchoredPosition" [0, 0], "_sizeDelta" [100, 100]
#pragma once

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/ui_geometry.h"

namespace Engine {

// The layout settings of a rectangle and the math of placing it in a parent rectangle.
struct RectAnchoring {
  Vec2 AnchorMin{0.5f};
  Vec2 AnchorMax{0.5f};
  Vec2 Pivot{0.5f};
  Vec2 AnchoredPosition{0.0f};
  Vec2 SizeDelta{100.0f};

  // The rectangle's size: the anchors' span of the parent plus the size delta.
  Vec2 SizeIn(const UiRect& parent) const { return (AnchorMax - AnchorMin) * parent.Size() + SizeDelta; }
  // Where the pivot lies in the parent's space.
  Vec2 PivotIn(const UiRect& parent) const {
    const Vec2 low = parent.Min + AnchorMin * parent.Size();
    const Vec2 high = parent.Min + AnchorMax * parent.Size();
    return low + (high - low) * Pivot + AnchoredPosition;
  }
  // The rectangle in its own space, where the pivot is the origin.
  UiRect LocalRectIn(const UiRect& parent) const {
    const Vec2 size = SizeIn(parent);
    return {-Pivot * size, (Vec2(1.0f) - Pivot) * size};
  }
};

class RectNode final : public Component {
 public:
  const RectAnchoring& Anchoring() const { return _anchoring; }
  void SetAnchoring(const RectAnchoring& anchoring) { _anchoring = anchoring; }

  Vec2 AnchorMin() const { return _anchoring.AnchorMin; }
  Vec2 AnchorMax() const { return _anchoring.AnchorMax; }
  Vec2 Pivot() const { return _anchoring.Pivot; }
  Vec2 AnchoredPosition() const { return _anchoring.AnchoredPosition; }
  Vec2 SizeDelta() const { return _anchoring.SizeDelta; }
  void SetAnchorMin(Vec2 v) { _anchoring.AnchorMin = v; }
  void SetAnchorMax(Vec2 v) { _anchoring.AnchorMax = v; }
  void SetAnchors(Vec2 min, Vec2 max) {
    _anchoring.AnchorMin = min;
    _anchoring.AnchorMax = max;
  }
  void SetPivot(Vec2 v) { _anchoring.Pivot = v; }
  void SetAnchoredPosition(Vec2 v) { _anchoring.AnchoredPosition = v; }
  void SetSizeDelta(Vec2 v) { _anchoring.SizeDelta = v; }

  // The rectangle in its own space (the pivot at the origin), in canvas units, as laid out now.
  UiRect Rect() const;
  // Its corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> ScreenCorners() const;
  // The bounding box of the corners on the screen.
  UiRect ScreenRect() const;
  // A point of the rectangle's own space in screen pixels, and back (none at a zero scale).
  Vec2 LocalToScreen(Vec2 local) const;
  std::optional<Vec2> ScreenToLocal(Vec2 screen) const;

  void ReadFields(FieldReader& reader) override;

 private:
  RectAnchoring _anchoring;
};

}  // namespace Engine
