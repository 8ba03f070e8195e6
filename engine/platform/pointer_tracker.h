// The primary pointer: the left mouse button or the first finger, whichever went down while
// the other was up. Fed with press, move and release events, read once per frame.
#pragma once

#include <cstdint>
#include <optional>

#include "math/vec.h"

namespace Engine {

// The primary pointer as one frame sees it. Down and Up say what happened since the last
// frame (both can be true for a tap shorter than a frame); Held is the state at its end.
struct PointerState {
  bool Down = false;
  bool Held = false;
  bool Up = false;
  Vec2 Position{0.0f};      // pixels from the bottom-left of the picture
  Vec2 DownPosition{0.0f};  // where it went down, in a frame where it did (it may have moved since)
};

class PointerTracker {
 public:
  // Which device an event came from: the mouse, or a finger by its id.
  struct Source {
    bool IsFinger = false;
    std::int64_t Finger = 0;
    bool operator==(const Source&) const = default;
  };

  // Starts a new frame: clears Down and Up, keeps Held and the position.
  void BeginFrame();
  // A press starts the primary pointer only when none is held.
  void Press(Source source, Vec2 position);
  // Moves of the holding source, or of the mouse while nothing is held, update the position.
  void Move(Source source, Vec2 position);
  void Release(Source source, Vec2 position);
  // Ends a held pointer without a position change (focus lost, window hidden).
  void Cancel();

  const PointerState& State() const { return _state; }

 private:
  PointerState _state;
  std::optional<Source> _holder;
};

}  // namespace Engine
