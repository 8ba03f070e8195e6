#include "app/game/flow/stage_progress.h"

#include <algorithm>

#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/stage.h"
#include "app/game/track/run_way.h"
#include "app/game/values/context.h"
#include "app/game/values/unit_color.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(StageProgress, "StageProgress");

float StageProgress::Fraction(float distance, float goalDistance) {
  if (!(goalDistance > 0.0f)) return 0.0f;
  return std::clamp(distance / goalDistance, 0.0f, 1.0f);
}

void StageProgress::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_fill", _fill, "must name the fill's RectNode");
  reader.RequireLinked("_head", _head, "must name the RectNode that carries the dots");
  reader.Require("_dots", _dots);
  if (_dots.size() != 3) reader.Fail("_dots", "must name three graphics, one per runner");
  for (const auto& dot : _dots) {
    if (!dot) reader.Fail("_dots", "must name three graphics, one per runner");
  }
  reader.Read("_thrownColor", _thrownColor);
}

void StageProgress::Show(float fraction) {
  _shown = fraction;
  _fill->SetAnchorMax({fraction, _fill->AnchorMax().y});
  // The dots slide with the fill's front but inside the bar: the head's pivot moves with the
  // fraction, so its left edge is at the bar's start at 0 and its right edge at the bar's end
  // at the goal, whatever the bar's width on screen.
  _head->SetAnchors({fraction, _head->AnchorMin().y}, {fraction, _head->AnchorMax().y});
  _head->SetPivot({fraction, _head->Pivot().y});
}

void StageProgress::Update() {
  Context* context = Context::Instance();
  if (context == nullptr) return;
  const Entities::PlayerUnitDolly* dolly = context->Dolly.Get();
  if (dolly == nullptr) return;
  if (_goalDistance <= 0.0f) {
    const Entities::Stage* stage = context->Stage.Get();
    if (stage == nullptr) return;
    _goalDistance = stage->RunWay().Length() + Entities::PlayerUnitDolly::GoalRunOn;
    for (std::size_t i = 0; i < _dots.size(); ++i) _dots[i]->SetColor(ToColor(Entities::PlayerUnit::Colors[i]));
  }
  const float fraction = Fraction(dolly->CurrentDistance(), _goalDistance);
  if (fraction != _shown) Show(fraction);
  for (std::size_t i = 0; i < _alive.size(); ++i) {
    const Entities::PlayerUnit* unit = context->Units[i].Get();
    const bool alive = unit != nullptr && unit->IsAlive;
    if (alive == _alive[i]) continue;
    _alive[i] = alive;
    if (!alive) _dots[i]->SetColor(_thrownColor);
  }
}

}  // namespace App::GameScene::Controllers
