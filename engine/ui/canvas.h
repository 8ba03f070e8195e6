// A screen-space canvas: the root of an interface tree, drawn over the 3D picture. Its
// rectangle is the whole screen in canvas units (screen pixels divided by the scale factor
// of a CanvasScaler on the same object, or 1 without one). Outermost canvases are drawn by
// ascending sort order (ties in the order they were enabled), each one's graphics in
// hierarchy order; a canvas inside another is part of its parent's tree, sort order and
// scaler unused. Enabling a canvas makes sure the event system exists.
//
// Template fields of "Canvas": "_sortOrder" (int, 0).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_geometry.h"

namespace Engine {

class Canvas final : public Component {
 public:
  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }

  // Screen pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  // The canvas rectangle in canvas units, from (0, 0).
  UiRect Rect() const;
  // No enabled canvas above it: drawn by itself.
  bool IsRoot() const;

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _sortOrder = 0;
};

}  // namespace Engine
