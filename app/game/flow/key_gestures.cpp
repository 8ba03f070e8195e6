/*
 * Lets the keyboard play by turning keys into scripted pointer swipes and taps. Update queues at
 * most one gesture per frame, with positions given as fractions of the screen size so that they
 * fit different resolutions.
 */
#include "app/game/flow/key_gestures.h"

#include "engine/core/component_registry.h"
#include "kit/button/key_shortcut.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(KeyGestures, "KeyGestures");

namespace {

bool Pressed(Engine::Key key) {
  // A key claimed by a shortcut is left to it, so one press does not also queue a gesture.
  return Engine::Input::GetKeyDown(key) && !Pavobox::UserInterfaces::KeyShortcut::Claims(key);
}

}  // namespace

void KeyGestures::QueueSwipe(float laneX, float travel) {
  const Vec2 screen = Engine::Input::Gestures().ScreenSize();
  const Vec2 from{laneX * screen.x, SwipeY * screen.y};
  Engine::Input::Gestures().Swipe(from, from + Vec2(travel * screen.x, 0.0f), SwipeFrames);
}

void KeyGestures::QueueTap(float laneX) {
  const Vec2 screen = Engine::Input::Gestures().ScreenSize();
  const Vec2 at{laneX * screen.x, SwipeY * screen.y};
  Engine::Input::Gestures().Press(at, 2);
  Engine::Input::Gestures().Release(at);
}

void KeyGestures::Update() {
  // Keys are not looked at while a gesture is still playing, so presses do not pile up behind it.
  if (!Engine::Input::Gestures().Idle()) return;
  // The first match wins: Left and Space in the same frame give only the swipe.
  if (Pressed(Engine::Key::Left)) {
    QueueSwipe(MiddleLaneX, -SwipeLength);
  } else if (Pressed(Engine::Key::Right)) {
    QueueSwipe(MiddleLaneX, SwipeLength);
  } else if (Pressed(Engine::Key::A)) {
    QueueSwipe(LeftLaneX, SwipeLength);
  } else if (Pressed(Engine::Key::D)) {
    QueueSwipe(RightLaneX, -SwipeLength);
  } else if (Pressed(Engine::Key::Space) || Pressed(Engine::Key::Enter)) {
    QueueTap(MiddleLaneX);
  }
}

}  // namespace App::GameScene::Controllers
