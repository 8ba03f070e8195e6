/*
 * Key presses are turned into scripted pointer gestures, so a key takes the same path as a finger.
 * While the component lives, its QueueKeys is the input's key handler; it maps the keys that went
 * down to swipes and taps, whose lane and length fractions are scaled to the current screen size.
 */
#include "app/game/flow/key_gestures.h"

#include "app/game/squad/lane_layout.h"
#include "engine/core/component_registry.h"
#include "kit/button/key_shortcut.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(KeyGestures, "KeyGestures");

// Travel is a fraction of the width: 0.12 on a screen 1000 wide moves the pointer 120 to the
// right, and -0.12 the same to the left.
void KeyGestures::QueueSwipe(Engine::ScriptedPointer& gestures, float laneX, float travel, int frames) {
  const Vec2 screen = gestures.ScreenSize();
  const Vec2 from{laneX * screen.x, SwipeY * screen.y};
  gestures.Swipe(from, from + Vec2(travel * screen.x, 0.0f), frames);
}

void KeyGestures::QueueTap(Engine::ScriptedPointer& gestures, float laneX) {
  const Vec2 screen = gestures.ScreenSize();
  const Vec2 at{laneX * screen.x, SwipeY * screen.y};
  gestures.Press(at, 2);
  gestures.Release(at);
}

void KeyGestures::QueueKeys(std::uint32_t keysDown, Engine::ScriptedPointer& gestures) {
  const auto pressed = [keysDown](Engine::Key key) {
    return (keysDown & Engine::KeyBit(key)) != 0 && !Pavobox::UserInterfaces::KeyShortcut::Claims(key);
  };
  using Entities::LaneLayout;
  if (pressed(Engine::Key::Left)) QueueSwipe(gestures, LaneLayout::LaneX(1), -SwipeLength, KeySwipeFrames);
  if (pressed(Engine::Key::Right)) QueueSwipe(gestures, LaneLayout::LaneX(1), SwipeLength, KeySwipeFrames);
  // Lane 2 is the left-hand one on the screen and lane 0 the right-hand one, so both outer keys
  // swipe towards the middle.
  if (pressed(Engine::Key::A)) QueueSwipe(gestures, LaneLayout::LaneX(2), SwipeLength, KeySwipeFrames);
  if (pressed(Engine::Key::D)) QueueSwipe(gestures, LaneLayout::LaneX(0), -SwipeLength, KeySwipeFrames);
  // Space and Enter going down together make one tap, not two.
  if (pressed(Engine::Key::Space) || pressed(Engine::Key::Enter)) QueueTap(gestures, LaneLayout::LaneX(1));
}

void KeyGestures::Awake() { Engine::Input::SetKeyHandler(this, QueueKeys); }

void KeyGestures::OnDestroy() { Engine::Input::ClearKeyHandler(this); }

}  // namespace App::GameScene::Controllers
