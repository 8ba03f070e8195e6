/*
 * Adds PointerClick to the events the selectable base handles, and passes each event to the base
 * before a click runs the callbacks.
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace Engine {

REGISTER_COMPONENT(Button, "Button");

PointerEventMask Button::HandledEvents() const {
  return Selectable::HandledEvents() | MaskOf(PointerEventType::PointerClick);
}

void Button::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  Selectable::OnPointerEvent(type, data);
  if (type == PointerEventType::PointerClick && IsInteractable()) _onClick.Invoke();
}

}  // namespace Engine
