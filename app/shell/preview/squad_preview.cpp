/*
 * Runs a squad down a stage without input and reports how the run went. Start finds the dolly
 * already in the scene, builds units and stage, and sets them running; Update then watches the
 * dolly until the goal is reached or no unit is alive. Both endings set _finished, which also ends
 * Update's work, while the accessors go on reading the dolly, units and stage.
 */
#include "app/shell/preview/squad_preview.h"

#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/stage.h"
#include "app/game/values/global_var.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {

REGISTER_COMPONENT(SquadPreview, "SquadPreview");

using GameScene::Entities::PlayerUnit;
using GameScene::Entities::PlayerUnitDolly;
using GameScene::Entities::Stage;

void SquadPreview::ReadFields(Engine::FieldReader& reader) { reader.Require("_root", _root); }

void SquadPreview::Start() {
  _dolly = Engine::World::FindFirst<PlayerUnitDolly>();
  if (!_dolly) {
    Engine::Log::Errorf("SquadPreview: the scene has no PlayerUnitDolly (\"Prefabs/Squad\")");
    // Without a dolly the preview counts as finished at once, with ReachedGoal false and no
    // runners, so a caller waiting on Finished does not wait forever.
    _finished = true;
    return;
  }
  const int stageNo = GameScene::GlobalVar::StageNo == 0 ? 1 : GameScene::GlobalVar::StageNo;
  _units = PlayerUnit::Create();
  Stage& stage = Stage::Create(stageNo, _root ? &_root->GetNode() : nullptr);
  stage.Initialize();
  _stage = &stage;
  // The dolly is given the runway before the units are placed on it, and everything is in position
  // before anything runs.
  _dolly->Initialize(stage.RunWay(), TopSpeed);
  _dolly->LocatePlayerUnits(_units);
  _dolly->Run();
  for (const auto& unit : _units) unit->Run();
  if (Pavobox::UserInterfaces::ScreenFader::Exists())
    Engine::StartRoutine(*this, Pavobox::UserInterfaces::ScreenFader::FadeIn());
}

void SquadPreview::Update() {
  if (_finished || !_dolly) return;
  // The goal is tested first, so reaching it counts as such even if no unit is alive in that
  // frame. _finished makes the stop, camera switch and dance happen once.
  if (_dolly->DidReachGoal()) {
    _finished = true;
    _dolly->Stop();
    _dolly->EnableClearCamera(true);
    for (const auto& unit : _units) {
      if (unit && unit->IsAlive) unit->Dance();
    }
  } else if (!_dolly->IsAnyUnitAlive()) {
    _finished = true;
    _dolly->Stop();
  }
}

bool SquadPreview::ReachedGoal() const { return _dolly && _dolly->DidReachGoal(); }

int SquadPreview::RunnersAlive() const {
  int alive = 0;
  for (const auto& unit : _units) alive += unit && unit->IsAlive ? 1 : 0;
  return alive;
}

float SquadPreview::Distance() const { return _dolly ? _dolly->CurrentDistance() : 0.0f; }

float SquadPreview::TrackLength() const { return _stage ? _stage->RunWay().Length() : 0.0f; }

}  // namespace App::Shell
