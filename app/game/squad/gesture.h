// The touch recogniser of play: watches the primary pointer once per frame, remembers where a
// touch began and where it was last held, and on release reports one event with the screen x
// where it began and the horizontal travel up to the last held frame. It does not judge how
// far a swipe went; the play state decides what to act on. A press on a button (the HUD's
// pause button) is left to the button. A press-and-hold path (held still
// for PressSeconds) is prepared but nothing drives it yet. Depends on the engine's input.
#pragma once

#include <functional>

#include "math/vec.h"

namespace App::GameScene::Entities {

class Gesture {
 public:
  // Hold time of the press path.
  static constexpr float PressSeconds = 0.6f;
  // A pointer that moves this many pixels or fewer between frames counts as held still.
  static constexpr float StillPixels = 4.0f;

  enum class State { Idle = 0, DetectingPress = 1, PressDetected = 2 };
  enum class Kind { PositionChange = 0, Return = 1, Combination = 2 };

  // x: pixels from the screen's left edge; direction: pixels of travel, positive to the right.
  using Callback = std::function<void(Kind kind, float x, float direction)>;

  explicit Gesture(Callback callback);

  // Once per frame, first thing in the play state's tick.
  void Update();
  // Back to Idle without an event.
  void Reset() { _state = State::Idle; }

  void NotifyPositionChangeEvent() const { Notify(Kind::PositionChange); }
  void NotifyRestorePositionEvent() const { Notify(Kind::Return); }

  // Whether the pointer moved more than StillPixels from a to b.
  static bool DidMTouchPositionMove(const Vec3& a, const Vec3& b);

  // The press path's helpers; nothing in play drives the press path.
  void ResetPressDetection(const Vec3& pos);
  // The slot under a screen x: 2 on the left two fifths, 1 in the middle fifth, 0 on the right.
  static int GetPlayerUnitIndex(const Vec3& position);
  // The slot next to from on to's side.
  static int GetNeighbourUnitIndex(int from, int to) { return to > from ? from + 1 : from - 1; }

  State CurrentState() const { return _state; }
  const Vec3& TouchPosition() const { return _touchPosition; }
  const Vec3& TrackingPosition() const { return _trackingPosition; }
  // Seconds the pointer has been held still.
  float TouchingTime() const { return _touchingTime; }

 private:
  void Notify(Kind kind) const;

  Vec3 _touchPosition{0.0f};
  float _touchingTime = 0.0f;
  Vec3 _trackingPosition{0.0f};
  State _state = State::Idle;
  Callback _callback;
};

}  // namespace App::GameScene::Entities
