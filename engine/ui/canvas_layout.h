// Where the objects of a canvas lie: each object's rectangle in its own space and the map
// from that space to screen pixels, derived from its RectNode inside its parent's rectangle
// (an object without a RectNode takes its parent's rectangle and its node's local pose), and
// the walk that lists a canvas's graphics in drawing order with the alpha, raycast blocking
// and clipping they inherit from canvas groups and masks above them.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/ui_geometry.h"

namespace Engine {

class Canvas;
class Graphic;
class SceneObject;

struct UiPlacement {
  UiRect Rect;           // in the object's own space
  UiTransform ToScreen;  // own space to screen pixels
};

struct UiElement {
  Graphic* Item = nullptr;
  UiPlacement Placement;
  float Alpha = 1.0f;          // product of the canvas groups above
  bool BlocksRaycasts = true;  // no canvas group above turns hits off
  std::optional<UiRect> Clip;  // screen rectangle of the masks above
  float ScaleFactor = 1.0f;    // of the canvas
};

class CanvasLayout {
 public:
  // The canvas's own placement: the screen at the canvas's scale.
  static UiPlacement CanvasPlacement(const Canvas& canvas);
  // A child's placement inside its parent's.
  static UiPlacement PlaceChild(const UiPlacement& parent, const SceneObject& child);
  // Any object's placement, up to its outermost canvas (the screen at scale 1 without one).
  static UiPlacement PlacementOf(const SceneObject& object);
  // The scale factor of the object's outermost canvas (1 without one).
  static float ScaleFactorOf(const SceneObject& object);
  // Appends the canvas's active, enabled graphics in drawing order: parents before
  // children, children in order; inactive objects hide their subtree.
  static void CollectGraphics(const Canvas& canvas, std::vector<UiElement>& out);
  // The same for a hit test: a subtree under a group that blocks no raycasts (a HUD piece that
  // only shows) is left out, since none of its graphics could be hit.
  static void CollectRaycastGraphics(const Canvas& canvas, std::vector<UiElement>& out);
};

}  // namespace Engine
