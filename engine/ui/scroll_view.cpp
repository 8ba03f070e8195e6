/*
 * Moves a content rectangle vertically within limits taken from the current screen rectangles.
 * Drags, the wheel, the normalized position and the per-frame correction all end in MoveContent,
 * which clamps in screen pixels and then converts to the parent's units.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/rect_mask.h"

namespace Engine {

REGISTER_COMPONENT(ScrollView, "ScrollView");

void ScrollView::ReadFields(FieldReader& reader) {
  reader.Require("_content", _content);
  reader.Read("_viewport", _viewport);
  // Written as a negated comparison so that NaN is refused too; an absent field keeps the default.
  if (reader.Read("_wheelStep", _wheelStep) && !(_wheelStep > 0.0f)) reader.Fail("_wheelStep", "must be above 0");
}

void ScrollView::Awake() { EnsureMask(); }

RectNode* ScrollView::Viewport() const { return _viewport ? _viewport.Get() : GetComponent<RectNode>(); }

void ScrollView::SetViewport(RectNode* viewport) {
  _viewport = viewport;
  EnsureMask();
}

void ScrollView::EnsureMask() {
  RectNode* viewport = Viewport();
  if (viewport && !viewport->Owner().GetComponent<RectMask>()) viewport->Owner().AddComponent<RectMask>();
}

std::optional<ScrollView::Limits> ScrollView::CurrentLimits() const {
  const RectNode* content = _content.Get();
  const RectNode* viewport = Viewport();
  if (content == nullptr || viewport == nullptr) return std::nullopt;
  const UiRect view = viewport->ScreenRect();
  const UiRect c = content->ScreenRect();
  // With the viewport's top at 900 and its height 400, content 1000 high may have its top between
  // 900 and 1500. For shorter content the max makes both limits equal.
  return Limits{c.Max.y, view.Max.y, view.Max.y + std::max(0.0f, c.Height() - view.Height())};
}

void ScrollView::MoveContent(float screenDy) {
  const auto limits = CurrentLimits();
  if (!limits) return;
  // The target is clamped, not the step: from a top of 1480, a move of 50 against a limit of 1500
  // shifts by 20. A move of 0 still pulls content back inside its limits.
  const float shift = std::clamp(limits->Top + screenDy, limits->Lowest, limits->Highest) - limits->Top;
  // LateUpdate calls this with 0, so content already in place is not written again.
  if (std::abs(shift) < 1e-4f) return;
  const float pixelsPerUnit = PixelsPerUnit();
  // Without a parent the scale is 0 and the division below would fail.
  if (std::abs(pixelsPerUnit) < 1e-6f) return;
  _content->SetAnchoredPosition(_content->AnchoredPosition() + Vec2(0.0f, shift / pixelsPerUnit));
}

float ScrollView::PixelsPerUnit() const {
  // The anchored position is in the parent's units.
  const Node* parent = _content ? _content->GetNode().Parent() : nullptr;
  return parent ? CanvasLayout::PlacementOf(parent->Owner()).ToScreen.Linear[1][1] : 0.0f;
}

float ScrollView::VerticalNormalizedPosition() const {
  const auto limits = CurrentLimits();
  if (!limits || limits->Highest <= limits->Lowest) return 1.0f;
  return 1.0f - (limits->Top - limits->Lowest) / (limits->Highest - limits->Lowest);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
  const auto limits = CurrentLimits();
  if (!limits) return;
  // The inverse of VerticalNormalizedPosition: with limits 900 and 1500, position 0.75 puts the
  // top at 900 + 0.25 * 600 = 1050.
  const float top = limits->Lowest + (1.0f - std::clamp(position, 0.0f, 1.0f)) * (limits->Highest - limits->Lowest);
  MoveContent(top - limits->Top);
}

PointerEventMask ScrollView::HandledEvents() const {
  return MaskOf(PointerEventType::Drag) | MaskOf(PointerEventType::Scroll);
}

// The wheel step is in content units and MoveContent takes pixels, so it is scaled first: one
// notch of 120 at 2 pixels per unit is 240 pixels.
void ScrollView::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  if (type == PointerEventType::Drag) MoveContent(data.Delta.y);
  // A notch up brings the content down, as dragging it down would.
  if (type == PointerEventType::Scroll) MoveContent(-data.Wheel * _wheelStep * PixelsPerUnit());
}

}  // namespace Engine
