#include "app/game/values/global_var.h"

#include <algorithm>
#include <cstdint>

namespace App::GameScene {

void GlobalVar::InitializeForNewGame() {
  StageNo = 1;
  Score = 0;
  Lap = 1;
}

void GlobalVar::AdvanceStage() {
  StageNo += 1;
  if (StageNo > MaxStageNo) {
    StageNo = 1;
    Lap += 1;
  }
}

void GlobalVar::AddScore(int pointToAddScore) {
  // Summed wide so that a large addition saturates instead of overflowing.
  const std::int64_t sum = static_cast<std::int64_t>(Score) + pointToAddScore;
  Score = static_cast<int>(std::min<std::int64_t>(sum, MaxScore));
}

}  // namespace App::GameScene
