/*
 * Fills the anchoring from template fields and answers where the rectangle lies. Each query asks
 * CanvasLayout for the owner's placement when called and stores nothing in the node, then uses the
 * placement's own-space rectangle, its transform to the screen, or both.
 */
#include "engine/ui/rect_node.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/ui/canvas_layout.h"

namespace Engine {

REGISTER_COMPONENT(RectNode, "RectNode");

void RectNode::ReadFields(FieldReader& reader) {
  reader.Read("_anchorMin", _anchoring.AnchorMin);
  reader.Read("_anchorMax", _anchoring.AnchorMax);
  reader.Read("_pivot", _anchoring.Pivot);
  reader.Read("_anchoredPosition", _anchoring.AnchoredPosition);
  reader.Read("_sizeDelta", _anchoring.SizeDelta);
}

UiRect RectNode::Rect() const { return CanvasLayout::PlacementOf(Owner()).Rect; }

std::array<Vec2, 4> RectNode::ScreenCorners() const {
  const UiPlacement p = CanvasLayout::PlacementOf(Owner());
  const UiRect& r = p.Rect;
  // Each corner is transformed separately, so a rotated rectangle keeps its true shape here,
  // whereas ScreenRect returns the upright box around it.
  return {p.ToScreen.Apply(r.Min), p.ToScreen.Apply({r.Min.x, r.Max.y}), p.ToScreen.Apply(r.Max),
          p.ToScreen.Apply({r.Max.x, r.Min.y})};
}

UiRect RectNode::ScreenRect() const {
  const UiPlacement p = CanvasLayout::PlacementOf(Owner());
  return p.ToScreen.Bounds(p.Rect);
}

Vec2 RectNode::LocalToScreen(Vec2 local) const { return CanvasLayout::PlacementOf(Owner()).ToScreen.Apply(local); }

std::optional<Vec2> RectNode::ScreenToLocal(Vec2 screen) const {
  const auto inverse = CanvasLayout::PlacementOf(Owner()).ToScreen.Inverse();
  // A scale of 0 on an axis flattens the rectangle, so a screen point has no single local point to
  // go back to.
  if (!inverse) return std::nullopt;
  return inverse->Apply(screen);
}

}  // namespace Engine
