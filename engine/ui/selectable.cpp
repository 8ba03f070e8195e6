/*
 * Pointer events set two flags, down and inside, and the handlers and setters end in ApplyTint,
 * which picks one of three colours for the target graphic. LateUpdate applies the tint again, so a
 * canvas group that changes above the widget shows without an event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/field_reader.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

void Selectable::ReadFields(FieldReader& reader) {
  reader.Read("_interactable", _interactable);
  reader.Read("_targetGraphic", _targetGraphic);
  reader.Read("_normalColor", _normalColor);
  reader.Read("_pressedColor", _pressedColor);
  reader.Read("_disabledColor", _disabledColor);
}

void Selectable::Awake() {
  // A graphic set by the template wins over the one on the same object.
  if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::SetInteractable(bool interactable) {
  _interactable = interactable;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(Owner()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  _targetGraphic = graphic;
  ApplyTint();
}

void Selectable::SetColors(const Rgba& normal, const Rgba& pressed, const Rgba& disabled) {
  _normalColor = normal;
  _pressedColor = pressed;
  _disabledColor = disabled;
  ApplyTint();
}

PointerEventMask Selectable::HandledEvents() const {
  return MaskOf(PointerEventType::PointerEnter) | MaskOf(PointerEventType::PointerExit) |
         MaskOf(PointerEventType::PointerDown) | MaskOf(PointerEventType::PointerUp);
}

void Selectable::OnPointerEvent(PointerEventType type, const PointerEventData&) {
  switch (type) {
    case PointerEventType::PointerEnter:
      _pointerInside = true;
      break;
    case PointerEventType::PointerExit:
      _pointerInside = false;
      break;
    case PointerEventType::PointerDown:
      _pointerDown = true;
      break;
    case PointerEventType::PointerUp:
      _pointerDown = false;
      break;
    default:
      // Events that a derived widget adds, such as a slider's drags, change neither flag and need
      // no new tint.
      return;
  }
  ApplyTint();
}

// Clears both flags so that the widget does not come back pressed if its up or exit event was
// missed. The normal colour is set directly, since ApplyTint could choose the disabled one.
void Selectable::OnDisable() {
  _pointerDown = false;
  _pointerInside = false;
  if (Graphic* graphic = _targetGraphic.Get()) graphic->SetTint(_normalColor);
}

void Selectable::ApplyTint() {
  Graphic* graphic = _targetGraphic.Get();
  if (graphic == nullptr) return;
  // Disabled is tested first, so a press held while interaction is turned off shows the disabled
  // colour.
  graphic->SetTint(!IsInteractable() ? _disabledColor : IsPressed() ? _pressedColor : _normalColor);
}

}  // namespace Engine
