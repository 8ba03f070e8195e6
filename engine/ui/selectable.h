// The base of widgets the player operates (Button, Toggle, Slider): an interactable flag,
// which canvas groups above can override, and a colour tint of a target graphic (the
// graphic on the same object unless one is set) for the states normal, pressed (pointer
// down on it and over it) and disabled (not interactable). The tint multiplies the
// graphic's own colour.
//
// Template fields of every selectable (defaults in brackets): "_interactable" [true],
// "_targetGraphic" [the graphic on the object] ({"ref": "path"}), "_normalColor" [white],
// "_pressedColor" [[0.78, 0.78, 0.78, 1]], "_disabledColor" [[0.78, 0.78, 0.78, 0.5]].
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace Engine {

class Selectable : public Component, public IPointerHandler {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Interactable itself and under no canvas group that turns interaction off.
  bool IsInteractable() const;
  // Pointer down on it and still over it.
  bool IsPressed() const { return _pointerDown && _pointerInside; }

  Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const Rgba& NormalColor() const { return _normalColor; }
  const Rgba& PressedColor() const { return _pressedColor; }
  const Rgba& DisabledColor() const { return _disabledColor; }
  void SetColors(const Rgba& normal, const Rgba& pressed, const Rgba& disabled);

  PointerEventMask HandledEvents() const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void Awake() override;
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;
  // Sets the target graphic's tint for the current state.
  void ApplyTint();

 private:
  bool _interactable = true;
  Ref<Graphic> _targetGraphic;
  Rgba _normalColor{1.0f};
  Rgba _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Rgba _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool _pointerDown = false;
  bool _pointerInside = false;
};

}  // namespace Engine
