/*
 * Flips a boolean on clicks and keeps the check graphic's enabled state equal to it through
 * ShowCheck.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace Engine {

REGISTER_COMPONENT(Toggle, "Toggle");

void Toggle::ReadFields(FieldReader& reader) {
  Selectable::ReadFields(reader);
  reader.Read("_isOn", _isOn);
  reader.Read("_graphic", _graphic);
}

void Toggle::Awake() {
  Selectable::Awake();
  // ReadFields stores the fields without touching the graphic, so it is brought into line here.
  ShowCheck();
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  SetIsOnWithoutNotify(on);
  // Invoked last, so listeners already see the new value and graphic.
  _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  _graphic = graphic;
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* check = _graphic.Get()) check->SetEnabled(_isOn);
}

PointerEventMask Toggle::HandledEvents() const {
  return Selectable::HandledEvents() | MaskOf(PointerEventType::PointerClick);
}

void Toggle::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  Selectable::OnPointerEvent(type, data);
  if (type == PointerEventType::PointerClick && IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace Engine
