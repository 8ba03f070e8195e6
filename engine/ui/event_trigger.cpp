/*
 * Stores callbacks by event type and calls the matching ones when an event arrives, reporting the
 * types it holds as a mask.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/component_registry.h"

namespace Engine {

REGISTER_COMPONENT(EventTrigger, "EventTrigger");

void EventTrigger::AddListener(PointerEventType type, std::function<void(const PointerEventData&)> listener) {
  Entry& entry = _triggers.emplace_back();
  entry.EventId = type;
  entry.Callback.AddListener(std::move(listener));
}

PointerEventMask EventTrigger::HandledEvents() const {
  PointerEventMask mask = 0;
  // Worked out on each call because Triggers() lets callers edit the list directly; no entries
  // give an empty mask.
  for (const Entry& e : _triggers) mask |= MaskOf(e.EventId);
  return mask;
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  // By index: a listener may append entries, which then wait for the next event.
  const std::size_t count = _triggers.size();
  // The size is read again each time as a listener may also remove entries.
  for (std::size_t i = 0; i < count && i < _triggers.size(); ++i) {
    if (_triggers[i].EventId == type) _triggers[i].Callback.Invoke(data);
  }
}

}  // namespace Engine
