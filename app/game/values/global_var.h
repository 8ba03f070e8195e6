// The progress of the current game: stage number, score and lap (how often the stage order
// has begun: after stage 7 comes stage 1 of the next lap). Process-wide, kept across scene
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
  static inline int Lap = 1;

  // Stage 1, score 0, lap 1.
  static void InitializeForNewGame();
  // The stage after the one cleared: after the last comes stage 1 of the next lap.
  static void AdvanceStage();
  // Adds points, saturating at MaxScore.
  static void AddScore(int pointToAddScore);
};

}  // namespace App::GameScene
