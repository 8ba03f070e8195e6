// Desktop keys as a finger would play: each key queues a short swipe (or a tap) at its
// lane's place on the screen, through the pointer path. Left and Right swipe the middle
// runner; A swipes the left-hand runner to the right and D the right-hand one to the left;
// Space and Enter tap the middle. A key a shown button answers (KeyShortcut) is left to it.
#pragma once

#include "engine/core/component.h"
#include "engine/input/pointer_input.h"

namespace App::GameScene::Controllers {

class KeyGestures final : public Engine::Component {
 public:
  // Screen x (fraction of the width) over the lanes of slots 2, 1 and 0, and the height of a swipe.
  static constexpr float LeftLaneX = 1.0f / 6.0f;
  static constexpr float MiddleLaneX = 0.5f;
  static constexpr float RightLaneX = 5.0f / 6.0f;
  static constexpr float SwipeY = 0.35f;
  static constexpr float SwipeLength = 0.12f;
  static constexpr int SwipeFrames = 6;

  // Queues a swipe from a lane x by a signed fraction of the width (positive to the right).
  static void QueueSwipe(float laneX, float travel);
  static void QueueTap(float laneX);

 protected:
  void Update() override;
};

}  // namespace App::GameScene::Controllers
