// The stage card: "STAGE 3" (and "LAP 2" from the second lap on) shown for a second over the
// stage once the screen has faded in, fading in and out. From the second lap on the HUD's
// stage number also carries a "LAP 2" badge.
//
// Template fields of "StageCard" (required, {"ref": ...}): "_card" (the card's CanvasGroup),
// "_stageText", "_lapText" (Texts on the card), "_lapBadge" (the Text beside the HUD's stage
// number).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace App::GameScene::Controllers {

class StageCard final : public Engine::Component {
 public:
  static constexpr float FadeSeconds = 0.2f;
  static constexpr float ShowSeconds = 1.0f;

  // "STAGE 3" and "LAP 2".
  static std::string StageLine(int stageNo);
  static std::string LapLine(int lap);
  // The card's alpha at a time since it began to show: up over the first FadeSeconds, down
  // over the last, 0 outside the ShowSeconds.
  static float AlphaAt(float seconds);

  bool IsShowing() const { return _card->Owner().ActiveSelf(); }
  Engine::CanvasGroup& Card() const { return *_card; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Engine::Ref<Engine::CanvasGroup> _card;
  Engine::Ref<Engine::Text> _stageText;
  Engine::Ref<Engine::Text> _lapText;
  Engine::Ref<Engine::Text> _lapBadge;
  bool _started = false;
  float _seconds = 0.0f;
};

}  // namespace App::GameScene::Controllers
