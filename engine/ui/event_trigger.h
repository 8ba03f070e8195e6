// Callbacks on pointer events of its object: each entry pairs an event type with its
// listeners, which get the event's data (position, press position, movement). Entries run
// in the order they were added. It takes events whatever the canvas groups' interactable
// flags say (those govern buttons, toggles and sliders); no template fields.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

namespace Engine {

class EventTrigger : public Component, public IPointerHandler {
 public:
  struct Entry {
    PointerEventType EventId = PointerEventType::PointerClick;
    UiEvent<const PointerEventData&> Callback;
  };

  std::vector<Entry>& Triggers() { return _triggers; }
  // Appends an entry with one listener.
  void AddListener(PointerEventType type, std::function<void(const PointerEventData&)> listener);

  PointerEventMask HandledEvents() const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  std::vector<Entry> _triggers;
};

}  // namespace Engine
