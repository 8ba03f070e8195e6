// Desktop keys as a finger would play: each key queues a short swipe (or a tap) at its
// lane's place on the screen, through the pointer path. Left and Right swipe the middle
// runner; A swipes the left-hand runner to the right and D the right-hand one to the left;
// Space and Enter tap the middle. A key a ready button or area answers (KeyShortcut) is left
// to it. The keys are taken as the frame begins (the input's key handler), and a key's swipe
// lasts one frame, so its swap is made in the next frame; a key pressed while gestures are
// queued is queued behind them. Whether the swipe is then taken is the play state's call.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/input/pointer_input.h"

namespace App::GameScene::Controllers {

class KeyGestures final : public Engine::Component {
 public:
  // The height of a swipe, as a fraction of the screen's height; its x is a lane's (LaneLayout).
  static constexpr float SwipeY = 0.35f;
  static constexpr float SwipeLength = 0.12f;
  // Frames a key's swipe is held, and a finger's (as the autoplay bot swipes).
  static constexpr int KeySwipeFrames = 1;
  static constexpr int FingerSwipeFrames = 6;

  // Queues a swipe from a lane x by a signed fraction of the width (positive to the right).
  static void QueueSwipe(Engine::ScriptedPointer& gestures, float laneX, float travel, int frames);
  static void QueueTap(Engine::ScriptedPointer& gestures, float laneX);
  // Queues the gestures of the keys that went down, in the order of Engine::Key.
  static void QueueKeys(std::uint32_t keysDown, Engine::ScriptedPointer& gestures);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace App::GameScene::Controllers
