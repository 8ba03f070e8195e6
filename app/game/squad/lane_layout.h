// Which slot a touch means, and where on the screen each slot's lane lies, in fractions of
// the screen's width from the left edge. The screen is split in thirds, one per lane (slot 2
// on the left, 1 in the middle, 0 on the right); a lane whose runner is gone gives its third
// to its living neighbours, split in the middle when both still run. The dolly reads a swipe
// through it and the keys and the autoplay bot touch through it, so a key's touch always
// lands on the runner it means. The gesture recogniser's press path splits the screen its
// own way and does not use it.
#pragma once

namespace App::GameScene::Entities {

struct LaneLayout {
  // The edges of the middle third, and the middle of the screen.
  static constexpr float MiddleLeftEdge = 0.333f;
  static constexpr float MiddleRightEdge = 0.666f;
  static constexpr float Centre = 0.5f;

  // The middle of a slot's lane: 5/6 for slot 0, 1/2 for slot 1, 1/6 for slot 2 (and for
  // a value outside 0 to 2).
  static constexpr float LaneX(int slot) { return slot == 0 ? 5.0f / 6.0f : slot == 1 ? Centre : 1.0f / 6.0f; }

  // The living slot under a screen x, for a pattern of living slots (bit i set when slot i
  // holds a living runner); -1 when none lives.
  static constexpr int SlotAt(float x, int livingPattern) {
    switch (livingPattern & 7) {
      case 0:
        return -1;
      case 1:
        return 0;
      case 2:
        return 1;
      case 3:
        return x < MiddleRightEdge ? 1 : 0;
      case 4:
        return 2;
      case 5:
        return x < Centre ? 2 : 0;
      case 6:
        return x < MiddleLeftEdge ? 2 : 1;
      default:
        return x < MiddleLeftEdge ? 2 : (x > MiddleRightEdge ? 0 : 1);
    }
  }
};

}  // namespace App::GameScene::Entities
