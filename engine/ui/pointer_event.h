// Pointer events of the interface, as the event system delivers them to the components of
// the object under the pointer (or the nearest parent that takes the event).
#pragma once

#include <cstdint>

#include "math/vec.h"

namespace Engine {

enum class PointerEventType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll  // the mouse wheel turned over it
};

using PointerEventMask = std::uint32_t;
constexpr PointerEventMask MaskOf(PointerEventType type) { return 1u << static_cast<int>(type); }

struct PointerEventData {
  Vec2 Position{0.0f};       // pixels from the bottom-left corner
  Vec2 PressPosition{0.0f};  // where the pointer went down
  Vec2 Delta{0.0f};          // movement since the previous frame
  bool Dragging = false;
  float Wheel = 0.0f;  // with Scroll: notches turned, positive away from the player (scrolling up)
};

// Implemented by components that take pointer events.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  // The events wanted: each goes to the nearest object, from the one hit upwards, that wants it.
  virtual PointerEventMask HandledEvents() const = 0;
  virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace Engine
