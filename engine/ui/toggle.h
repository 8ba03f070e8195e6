// A check box: a click while interactable flips IsOn and raises OnValueChanged with the new
// value; the check graphic (a check mark) is enabled exactly while it is on.
//
// Template fields of "Toggle": "_isOn" [false], "_graphic" (the check mark, {"ref": "path"}),
// and those of every selectable (selectable.h).
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace Engine {

class Toggle : public Selectable {
 public:
  bool IsOn() const { return _isOn; }
  // Raises OnValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* CheckGraphic() const { return _graphic.Get(); }
  void SetCheckGraphic(Graphic* graphic);
  UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

  PointerEventMask HandledEvents() const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  void ShowCheck();

  bool _isOn = false;
  Ref<Graphic> _graphic;
  UiEvent<bool> _onValueChanged;
};

}  // namespace Engine
