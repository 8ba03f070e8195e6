// The progress of the current game: stage number and score. Process-wide, kept across scene
// loads, never persisted.
#pragma once

namespace App::GameScene {

class GlobalVar {
 public:
  static constexpr int MaxStageNo = 7;
  static constexpr int MaxScore = 99999999;

  // 0 until a game has been started, then 1..MaxStageNo.
  static inline int StageNo = 0;
  static inline int Score = 0;

  // Stage 1, score 0.
  static void InitializeForNewGame();
  // Adds points, saturating at MaxScore.
  static void AddScore(int pointToAddScore);
};

}  // namespace App::GameScene
