/*
 * Turns one raw sample per frame into the pointer state the game reads. ScriptedPointer supplies
 * queued samples, and PointerInput compares each new sample with the previous held state to find
 * presses and releases. The static Input functions forward to the current PointerInput service.
 */
#include "engine/input/pointer_input.h"

#include <algorithm>
#include <utility>

#include "engine/core/service.h"

namespace Engine {

void ScriptedPointer::Queue(PointerSample sample, int frames) {
  // A count of zero or less still queues one sample.
  for (int i = 0; i < std::max(frames, 1); ++i) _queue.push_back(sample);
}

void ScriptedPointer::Swipe(Vec2 from, Vec2 to, int frames) {
  if (frames <= 1) {
    PointerSample flick{true, to};
    flick.pressedAt = from;
    Queue(flick, 1);
    Release(to);
    return;
  }
  for (int i = 0; i < frames; ++i) {
    // Dividing by frames - 1 puts the first sample on the start and the last on the end: five
    // frames give 0, 0.25, 0.5, 0.75 and 1. The branch above keeps the divisor from being zero.
    Press(Math::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames - 1)));
  }
  Release(to);
}

PointerSample ScriptedPointer::Poll() {
  // Keys and wheel are taken and reset together, so they count for one frame even when no gesture
  // is queued.
  const std::uint32_t keys = std::exchange(_keys, 0);
  const float wheel = std::exchange(_wheel, 0.0f);
  if (_queue.empty()) {
    PointerSample idle{false, _last.position, false, keys};
    idle.wheel = wheel;
    return idle;
  }
  _last = _queue.front();
  _queue.pop_front();
  PointerSample sample = _last;
  sample.keysDown |= keys;
  sample.wheel += wheel;
  return sample;
}

void PointerInput::SetKeyHandler(const void* owner, KeyHandler handler) {
  _keyHandlerOwner = owner;
  _keyHandler = std::move(handler);
}

void PointerInput::ClearKeyHandler(const void* owner) {
  if (owner != _keyHandlerOwner) return;
  _keyHandlerOwner = nullptr;
  _keyHandler = nullptr;
}

void PointerInput::TakeScreenSize(const IPointerSource& source) {
  _screenSize = source.ScreenSize();
  _gestures.SetScreenSize(_screenSize);
}

void PointerInput::BeginFrame(IPointerSource* source) {
  // The source is polled even while a gesture plays, so its samples are used up, not delayed.
  // Without a source the pointer is up where it was, which ends a held press.
  PointerSample sample = source ? source->Poll() : PointerSample{false, _position};
  if (source) _gestures.SetScreenSize(source->ScreenSize());
  if (sample.keysDown != 0 && _keyHandler) _keyHandler(sample.keysDown, _gestures);
  // The gesture replaces the source's press, position and tap, but the source's keys and wheel are
  // kept.
  if (!_gestures.Idle()) {
    const std::uint32_t keys = sample.keysDown;
    const float wheel = sample.wheel;
    sample = _gestures.Poll();
    sample.keysDown |= keys;
    sample.wheel += wheel;
  }
  _keysDown = sample.keysDown;
  _wheel = sample.wheel;
  const bool tap = sample.tapped && !sample.pressed && !_held;
  // Both edges need the previous frame's _held, so they must be worked out before it is
  // overwritten.
  _down = (sample.pressed && !_held) || tap;
  _up = (!sample.pressed && _held) || tap;
  _held = sample.pressed;
  _position = sample.position;
  _downPosition = _down && sample.pressedAt ? *sample.pressedAt : sample.position;
  if (source) _screenSize = source->ScreenSize();
}

bool Input::GetPointerDown() { return Service<PointerInput>::Get().Down(); }
bool Input::GetPointer() { return Service<PointerInput>::Get().Held(); }
bool Input::GetPointerUp() { return Service<PointerInput>::Get().Up(); }
Vec2 Input::PointerPosition() { return Service<PointerInput>::Get().Position(); }
Vec2 Input::PointerDownPosition() { return Service<PointerInput>::Get().DownPosition(); }
Vec2 Input::ScreenSize() { return Service<PointerInput>::Get().ScreenSize(); }
bool Input::GetKeyDown(Key key) { return Service<PointerInput>::Get().KeyDown(key); }
float Input::WheelNotches() { return Service<PointerInput>::Get().Wheel(); }
ScriptedPointer& Input::Gestures() { return Service<PointerInput>::Get().Gestures(); }
void Input::SetKeyHandler(const void* owner, PointerInput::KeyHandler handler) {
  Service<PointerInput>::Get().SetKeyHandler(owner, std::move(handler));
}
void Input::ClearKeyHandler(const void* owner) {
  if (PointerInput* input = Service<PointerInput>::Find()) input->ClearKeyHandler(owner);
}

}  // namespace Engine
