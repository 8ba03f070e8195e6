/*
 * Shows a card with the stage and lap for a moment after the screen has faded in. Awake writes the
 * texts from the global stage and lap and hides the card; Update waits for the fader, shows the
 * card once, then drives its alpha by the time passed and hides it again.
 */
#include "app/game/flow/stage_card.h"

#include <algorithm>

#include "app/game/values/global_var.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "kit/fader/screen_fader.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(StageCard, "StageCard");

using Pavobox::UserInterfaces::ScreenFader;

std::string StageCard::StageLine(int stageNo) { return "STAGE " + std::to_string(stageNo); }
std::string StageCard::LapLine(int lap) { return "LAP " + std::to_string(lap); }

float StageCard::AlphaAt(float seconds) {
  if (seconds < 0.0f || seconds >= ShowSeconds) return 0.0f;
  return std::clamp(std::min(seconds, ShowSeconds - seconds) / FadeSeconds, 0.0f, 1.0f);
}

void StageCard::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_card", _card, "must name the card's CanvasGroup");
  reader.RequireLinked("_stageText", _stageText, "must name a Text");
  reader.RequireLinked("_lapText", _lapText, "must name a Text");
  reader.RequireLinked("_lapBadge", _lapBadge, "must name a Text");
}

void StageCard::Awake() {
  // A scene entered without a game plays stage 1 of lap 1 (the controller starts that game).
  const bool newGame = GlobalVar::StageNo == 0;
  const int lap = newGame ? 1 : GlobalVar::Lap;
  const bool laps = lap >= 2;
  _stageText->SetText(StageLine(newGame ? 1 : GlobalVar::StageNo));
  _lapText->SetText(LapLine(lap));
  _lapText->Owner().SetActive(laps);
  _lapBadge->SetText(LapLine(lap));
  _lapBadge->Owner().SetActive(laps);
  _card->SetAlpha(0.0f);
  _card->Owner().SetActive(false);
}

void StageCard::Update() {
  if (!_started) {
    // The card comes once the stage is in view.
    if (!ScreenFader::Exists() || !ScreenFader::IsUnfold()) return;
    // Set once and not cleared, so a hidden card does not come back in this scene.
    _started = true;
    _card->Owner().SetActive(true);
    _card->SetAlpha(AlphaAt(0.0f));
    // Returning here leaves this frame's delta out, so the card's time starts at zero.
    return;
  }
  if (!_card->Owner().ActiveSelf()) return;
  _seconds += Engine::Time::DeltaTime();
  if (_seconds >= ShowSeconds) {
    _card->Owner().SetActive(false);
    return;
  }
  _card->SetAlpha(AlphaAt(_seconds));
}

}  // namespace App::GameScene::Controllers
