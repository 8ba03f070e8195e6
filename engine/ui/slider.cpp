/*
 * Turns pointer positions and assigned numbers into one value and keeps the fill and handle
 * rectangles in step with it. Value setters, presses and drags go through Set, which normalises
 * the number, stops if nothing changed, moves the visuals and then notifies. Loading takes another
 * path: ReadFields stores the raw fields, and Awake normalises and shows them without raising an
 * event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_layout.h"

namespace Engine {

REGISTER_COMPONENT(Slider, "Slider");

void Slider::ReadFields(FieldReader& reader) {
  Selectable::ReadFields(reader);
  // The range test is negated so that NaN, which fails both comparisons, is rejected too.
  if (reader.Read("_value", _value) && !(_value >= 0.0f && _value <= 1.0f))
    reader.Fail("_value", "must be from 0 to 1");
  reader.Read("_wholeNumbers", _wholeNumbers);
  reader.Read("_fillRect", _fillRect);
  reader.Read("_handleRect", _handleRect);
}

void Slider::Awake() {
  Selectable::Awake();
  _value = Normalized(_value);
  UpdateVisuals();
}

float Slider::Normalized(float value) const {
  // NaN would pass through clamp, so it becomes 0 first; with whole numbers, 0.5 rounds up to 1.
  const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
  return _wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  const float v = Normalized(value);
  // Compared after normalising: a switch dragged from 0.6 to 0.9 stays at 1 and raises no second
  // event.
  if (v == _value) return;
  _value = v;
  UpdateVisuals();
  if (notify) _onValueChanged.Invoke(_value);
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  // Applies the new mode to the current value: 0.3 becomes 0 and notifies, while turning the mode
  // off changes nothing.
  Set(_value, true);
}

void Slider::SetFillRect(RectNode* fill) {
  _fillRect = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectNode* handle) {
  _handleRect = handle;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (RectNode* fill = _fillRect.Get()) fill->SetAnchorMax({_value, fill->AnchorMax().y});
  if (RectNode* handle = _handleRect.Get()) {
    handle->SetAnchors({_value, handle->AnchorMin().y}, {_value, handle->AnchorMax().y});
    // With both anchors at one x, the size delta is the handle's width.
    const float width = handle->SizeDelta().x;
    // A handle 40 wide with pivot 0.5 shifts by +20 at value 0 and by -20 at 1.
    handle->SetAnchoredPosition({width * (handle->Pivot().x - _value), handle->AnchoredPosition().y});
  }
}

float Slider::ValueAt(Vec2 screenPoint) const {
  const UiPlacement placement = CanvasLayout::PlacementOf(Owner());
  const auto toLocal = placement.ToScreen.Inverse();
  // Without an invertible transform or a width there is no position to measure, so the value
  // stays.
  if (!toLocal || placement.Rect.Width() <= 0.0f) return _value;
  const Vec2 local = toLocal->Apply(screenPoint);
  return std::clamp((local.x - placement.Rect.Min.x) / placement.Rect.Width(), 0.0f, 1.0f);
}

PointerEventMask Slider::HandledEvents() const {
  return Selectable::HandledEvents() | MaskOf(PointerEventType::PointerClick) | MaskOf(PointerEventType::BeginDrag) |
         MaskOf(PointerEventType::Drag);
}

void Slider::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  Selectable::OnPointerEvent(type, data);
  if (!IsInteractable()) return;
  switch (type) {
    case PointerEventType::PointerDown:
      // A switch waits: the press may be a tap (flip) or the start of a drag.
      if (!IsSwitch()) SetValue(ValueAt(data.Position));
      break;
    case PointerEventType::BeginDrag:
    case PointerEventType::Drag:
      SetValue(ValueAt(data.Position));
      break;
    case PointerEventType::PointerClick:
      // The event system also clicks after a drag that ends over the slider; that drag has
      // set the value already.
      if (IsSwitch() && !data.Dragging) SetValue(_value < 0.5f ? 1.0f : 0.0f);
      break;
    default:
      break;
  }
}

}  // namespace Engine
