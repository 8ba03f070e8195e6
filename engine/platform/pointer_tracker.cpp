/*
 * Merges the events of several devices into one pointer. `_holder` names the source that owns it
 * and is set exactly while Held is true; Down and Up stay set until the next BeginFrame.
 */
#include "engine/platform/pointer_tracker.h"

namespace Engine {

void PointerTracker::BeginFrame() {
  _state.Down = false;
  _state.Up = false;
}

void PointerTracker::Press(Source source, Vec2 position) {
  if (_holder) return;
  _holder = source;
  _state.Down = true;
  _state.Held = true;
  _state.Position = position;
  _state.DownPosition = position;
}

void PointerTracker::Move(Source source, Vec2 position) {
  if (_holder ? *_holder == source : !source.IsFinger) _state.Position = position;
}

void PointerTracker::Release(Source source, Vec2 position) {
  // This also drops the holder's own release after a Cancel.
  if (!_holder || !(*_holder == source)) return;
  _holder.reset();
  _state.Up = true;
  _state.Held = false;
  _state.Position = position;
}

void PointerTracker::Cancel() {
  if (!_holder) return;
  _holder.reset();
  _state.Up = true;
  _state.Held = false;
}

}  // namespace Engine
