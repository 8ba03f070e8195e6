/*
 * Turns the stage's answers into an ordered list of points and walks it with one index. Update
 * holds the squad at the current point and sets the waiting flag; the play state then checks a
 * swipe with MatchInput and calls either Refuse, which leaves index and hold as they are, or Next,
 * which moves on and releases the squad.
 */
#include "app/game/flow/in_game_tutorial.h"

#include <optional>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/squad/player_unit_dolly.h"
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace App::GameScene::Controllers {

bool InGameTutorial::ShouldEnableTutorial() {
  // The store keeps integers and floats apart: a key it holds as no integer has the wrong type.
  const std::optional<int> done = Engine::Store::FindInt(TutorialKey);
  // FindInt is empty both for an absent key and for one of another type; HasKey tells them apart,
  // so a first play gives no warning.
  const bool wrongType = !done && Engine::Store::HasKey(TutorialKey);
  if (wrongType) {
    Engine::Log::Warningf("settings: \"{}\" is not an integer; the tutorial runs as if it had never been done",
                          TutorialKey);
    return true;
  }
  return done.value_or(0) == 0;
}

void InGameTutorial::FinishTutorial() {
  // Set before saving, so the flag holds for this run even if the save fails.
  Engine::Store::SetInt(TutorialKey, 1);
  if (!Engine::Store::SaveInBackground()) {
    Engine::Log::Warning("settings: the tutorial counts as done until the game closes; it was not saved");
  }
}

std::vector<InGameTutorial::Info> InGameTutorial::Convert(std::span<const Entities::Stage::BlockAnswer> answers) {
  std::vector<Info> points;
  float prev = 0.0f;
  for (const auto& answer : answers) {
    if (answer.NumSwap >= 1) {
      points.push_back({prev + FirstSwapAfter, static_cast<int>(answer.GetSwapIndex(0, 0)),
                        static_cast<int>(answer.GetSwapIndex(0, 1))});
    }
    if (answer.NumSwap == 2) {
      points.push_back({prev + SecondSwapAfter, static_cast<int>(answer.GetSwapIndex(1, 0)),
                        static_cast<int>(answer.GetSwapIndex(1, 1))});
    }
    // Carried over even from a group without swaps, as distances count from the end of the
    // previous group. If the first group ends at 20 and both need two swaps, the points are 3, 10,
    // 23 and 30.
    prev = answer.EndDistance;
  }
  return points;
}

InGameTutorial::InGameTutorial(GameSceneController& controller, const Entities::Stage& stage)
    : _controller(controller), _answers(Convert(stage.Answer())) {}

void InGameTutorial::Update(Entities::PlayerUnitDolly& dolly) {
  if (_index >= static_cast<int>(_answers.size())) return;
  const Info& info = _answers[_index];
  if (dolly.CurrentDistance() < info.Distance) return;
  // Lower slot numbers lie to the right.
  _controller.ShowTutorial(
      info.From, info.To < info.From ? TutorialHandIcon::Anim::SwipeRight : TutorialHandIcon::Anim::SwipeLeft);
  // Repeated every frame while waiting, since the index stays put until Next.
  dolly.Pause(true);
  _waiting = true;
}

bool InGameTutorial::MatchInput(int from, int to) const {
  if (_index >= static_cast<int>(_answers.size())) return false;
  // Direction matters: for a point from 1 to 0, a swipe from 0 to 1 is refused although it would
  // exchange the same two slots.
  return from == _answers[_index].From && to == _answers[_index].To;
}

void InGameTutorial::Refuse(int from, int to) {
  Engine::Log::Debugf("tutorial: a swipe from slot {} to {} is not the swap asked for", from, to);
  _controller.PulseTutorial();
}

void InGameTutorial::Next(Entities::PlayerUnitDolly& dolly) {
  if (_index < static_cast<int>(_answers.size())) {
    const Info& made = _answers[_index];
    Engine::Log::Debugf("tutorial: swap {} of {} made, slot {} to {}", _index + 1, _answers.size(), made.From, made.To);
  }
  ++_index;
  _waiting = false;
  dolly.Pause(false);
  _controller.HideTutorial();
}

}  // namespace App::GameScene::Controllers
