/*
 * A result screen's lines are filled in once, in Start, from the global score and the stored best.
 * Awake first hides the optional lines, so neither shows before Start has decided on it.
 */
#include "app/game/flow/result_record.h"

#include <algorithm>
#include <cstdint>

#include "app/game/values/best_score.h"
#include "app/game/values/global_var.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "kit/numbers/number_format.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(ResultRecord, "ResultRecord");

std::string ResultRecord::ScoreLine(int score) {
  return "SCORE " + Pavobox::UserInterfaces::NumberFormat::Format(static_cast<std::int64_t>(score), "N0");
}

void ResultRecord::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_score", _score, "must name a Text");
  reader.RequireLinked("_best", _best, "must name a Text");
  reader.RequireLinked("_newBest", _newBest, "must name an object");
  reader.Read("_allStagesCleared", _allStagesCleared);
}

void ResultRecord::Awake() {
  _newBest->SetActive(false);
  // The link is optional, so it is tested before each use, unlike the three required ones.
  if (_allStagesCleared) _allStagesCleared->SetActive(false);
}

void ResultRecord::Start() {
  const int score = GlobalVar::Score;
  // Recording comes before the best is read back, and its result is kept, because a later
  // comparison could no longer tell a new best from an equal one.
  _isNewBest = BestScore::Record(score);
  _score->SetText(ScoreLine(score));
  // The larger of the two is shown, so the best line never falls below the score above it.
  _best->SetText(BestScore::Line(std::max(score, BestScore::Get())));
  _newBest->SetActive(_isNewBest);
  // The clear screen opens before the stage number advances.
  if (_allStagesCleared) _allStagesCleared->SetActive(GlobalVar::StageNo == GlobalVar::MaxStageNo);
}

}  // namespace App::GameScene::Controllers
