// A push button: OnClick runs when a press and its release both land on it while it is
// interactable. Template fields: those of every selectable (selectable.h).
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace Engine {

class Button : public Selectable {
 public:
  UiEvent<>& OnClick() { return _onClick; }

  PointerEventMask HandledEvents() const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  UiEvent<> _onClick;
};

}  // namespace Engine
