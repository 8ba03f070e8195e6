/*
 * Fills the linked text with the stored best score once, on waking, or switches its own object off
 * when that score is zero or less.
 */
#include "app/shell/title/best_score_label.h"

#include "app/game/values/best_score.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace App::TitleScene::Controllers {

REGISTER_COMPONENT(BestScoreLabel, "BestScoreLabel");

void BestScoreLabel::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_label", _label, "must name a Text");
}

void BestScoreLabel::Awake() {
  const int best = GameScene::BestScore::Get();
  if (best <= 0) {
    Owner().SetActive(false);
    return;
  }
  _label->SetText(GameScene::BestScore::Line(best));
}

}  // namespace App::TitleScene::Controllers
