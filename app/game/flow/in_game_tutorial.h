// The first-play tutorial: the stage's answer record becomes tutorial points along the
// track, 3 and 10 units after the end of the group before each swap. At a point the squad
// stops and the hand shows the one swap that is accepted; once it is made the squad runs
// on. It alone knows whether the squad waits for a swap, so the play state and the autoplay
// bot ask it, not the hand. The stored "Tutorial" flag (1 once a goal has been reached) turns
// it off for good.
#pragma once

#include <span>
#include <vector>

#include "app/game/stage/stage.h"

namespace App::GameScene::Entities {
class PlayerUnitDolly;
}

namespace App::GameScene::Controllers {

class GameSceneController;

class InGameTutorial {
 public:
  static constexpr const char* TutorialKey = "Tutorial";
  static constexpr float FirstSwapAfter = 3.0f;
  static constexpr float SecondSwapAfter = 10.0f;

  struct Info {
    float Distance = 0.0f;  // the dolly distance at which the point is due
    int From = 0;           // slot of the runner to move
    int To = 0;             // slot to move it to
    bool operator==(const Info&) const = default;
  };

  // True until a goal has been reached once; a stored value that is not an integer counts
  // as not done, with a warning at each read (play reads it once per stage attempt).
  static bool ShouldEnableTutorial();
  // Stores the tutorial as done and saves at once.
  static void FinishTutorial();
  static std::vector<Info> Convert(std::span<const Entities::Stage::BlockAnswer> answers);

  InGameTutorial(GameSceneController& controller, const Entities::Stage& stage);

  // Every frame of play: at a due point, holds the squad, shows the hand and waits.
  void Update(Entities::PlayerUnitDolly& dolly);
  // Whether the squad is held at a point, waiting for its swap: only then is a swipe taken.
  bool MatchInput(int from, int to) const;
  // A swipe that is not the current point's: the hand pulses, so the player sees it still waits.
  void Refuse(int from, int to);
  // The current point was answered: the squad runs on, the hand goes and nothing is waited for
  // until the next point is due.
  void Next(Entities::PlayerUnitDolly& dolly);
  bool CanAcceptInput() const { return _waiting; }

  const std::vector<Info>& Answers() const { return _answers; }
  int Index() const { return _index; }

 private:
  GameSceneController& _controller;
  std::vector<Info> _answers;
  int _index = 0;
  bool _waiting = false;
};

}  // namespace App::GameScene::Controllers
