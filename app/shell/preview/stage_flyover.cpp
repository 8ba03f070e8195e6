/*
 * Start builds the stage and borrows its runway; after that each Update adds speed times frame
 * time to a single distance, and PlaceTarget poses the camera target from it. The runway pointer
 * doubles as the sign that Start has run, so Update and JumpTo leave the target alone until it is
 * set.
 */
#include "app/shell/preview/stage_flyover.h"

#include "app/game/stage/stage.h"
#include "app/game/track/track_placement.h"
#include "app/game/values/global_var.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {

REGISTER_COMPONENT(StageFlyover, "StageFlyover");

void StageFlyover::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_root", _root);
  reader.Require("_cameraTarget", _cameraTarget);
  reader.Read("_speed", _speed);
  if (_speed <= 0.0f) reader.Fail("_speed", "must be above 0");
}

void StageFlyover::Start() {
  const int stageNo = GameScene::GlobalVar::StageNo == 0 ? 1 : GameScene::GlobalVar::StageNo;
  auto& stage = GameScene::Entities::Stage::Create(stageNo, &_root->GetNode());
  stage.Initialize();
  _stage = Engine::Ref<Engine::Component>(&stage);
  _runWay = &stage.RunWay();
  PlaceTarget();
  // Every scene starts under the folded fader and clears it once its content is ready.
  if (Pavobox::UserInterfaces::ScreenFader::Exists())
    Engine::StartRoutine(*this, Pavobox::UserInterfaces::ScreenFader::FadeIn());
}

void StageFlyover::Update() {
  if (!_stage || !_runWay) return;
  _distance += _speed * Engine::Time::DeltaTime();
  // The overshoot is dropped: on a runway of length 100, 99.9 plus a step of 0.2 restarts at 0,
  // not at 0.1.
  if (_distance >= _runWay->Length()) _distance = 0.0f;
  PlaceTarget();
}

void StageFlyover::JumpTo(float distance) {
  // Stored even before Start, which does not reset it and so places the target at the chosen
  // distance.
  _distance = distance;
  if (_runWay) PlaceTarget();
}

void StageFlyover::PlaceTarget() { GameScene::Entities::PlaceOnTrack(_cameraTarget->GetNode(), *_runWay, _distance); }

}  // namespace App::Shell
