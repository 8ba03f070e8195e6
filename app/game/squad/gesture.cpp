/*
 * Turns the pointer's press, hold and release into a callback. Update leaves Idle on a press,
 * follows the pointer while it is down, and on release notifies and returns to Idle.
 * _touchPosition stays fixed for the whole touch while _trackingPosition moves, and Notify reports
 * the difference of their x values.
 */
#include "app/game/squad/gesture.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace App::GameScene::Entities {

namespace {

Vec3 PointerPosition() { return Vec3(Engine::Input::PointerPosition(), 0.0f); }

// A press on a button of the HUD (the pause button) is the button's, not a swipe.
bool PressedOnButton() {
  // The raycast can return a part inside a button, such as its label, so the parents are searched
  // too.
  for (Engine::SceneObject* hit = Engine::EventSystem::Raycast(Engine::Input::PointerPosition()); hit != nullptr;
       hit = hit->GetNode().Parent() ? &hit->GetNode().Parent()->Owner() : nullptr) {
    if (hit->GetComponent<Engine::Selectable>() != nullptr) return true;
  }
  return false;
}

}  // namespace

Gesture::Gesture(Callback callback) : _callback(std::move(callback)) {}

void Gesture::Update() {
  if (_state == State::Idle) {
    if (Engine::Input::GetPointerDown() && !PressedOnButton()) {
      _state = State::DetectingPress;
      // A press that moved within its first frame began where it went down.
      _touchPosition = Vec3(Engine::Input::PointerDownPosition(), 0.0f);
      // Set apart from the start, so a press at x 100 that is at 130 by this frame already has a
      // travel of 30.
      _trackingPosition = PointerPosition();
      _touchingTime = 0.0f;
    }
    return;
  }
  if (Engine::Input::GetPointer()) {
    if (_state == State::PressDetected) return;
    const Vec3 position = PointerPosition();
    if (DidMTouchPositionMove(position, _trackingPosition)) {
      _touchingTime = 0.0f;
    } else {
      _touchingTime += Engine::Time::DeltaTime();
    }
    _trackingPosition = position;
    return;
  }
  if (_state == State::PressDetected) {
    NotifyRestorePositionEvent();
  } else {
    NotifyPositionChangeEvent();
  }
  _state = State::Idle;
}

void Gesture::Notify(Kind kind) const {
  // Calling an empty std::function would throw, so without a callback the event is dropped.
  if (_callback) _callback(kind, _touchPosition.x, _trackingPosition.x - _touchPosition.x);
}

bool Gesture::DidMTouchPositionMove(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  // Squared lengths spare the root: a move of (3, 3) gives 18 against 16 and counts as movement,
  // while exactly 4 pixels does not.
  return Math::Dot(d, d) > StillPixels * StillPixels;
}

void Gesture::ResetPressDetection(const Vec3& pos) {
  _touchingTime = 0.0f;
  _trackingPosition = pos;
}

int Gesture::GetPlayerUnitIndex(const Vec3& position) {
  const float width = Engine::Input::ScreenSize().x;
  // A zero width yields slot 2 instead of a division by zero. At width 1000, x 399 gives 2, 400
  // gives 1 and 600 gives 0.
  const float r = width > 0.0f ? position.x / width : 0.0f;
  if (r < 0.4f) return 2;
  if (r < 0.6f) return 1;
  return 0;
}

}  // namespace App::GameScene::Entities
