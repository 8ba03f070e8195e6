/*
 * Flies a camera target over a demo stage until a tap hands over to the game, with coroutines that
 * meet at the _started flag. Awake binds the tap, starts the music and runs Sequence, which builds
 * the stage, keeps its runway, fades in and launches MoveCamera. StartGame may come at any point
 * of this: it sets the flag, stops the demo, resets the game values and starts GotoNextScene,
 * which loads the next scene once the screen is covered.
 */
#include "app/shell/title/title_scene_controller.h"

#include "app/game/stage/stage.h"
#include "app/game/track/track_placement.h"
#include "app/game/values/global_var.h"
#include "app/game/values/sound_ids.h"
#include "app/shell/title/title_scene_ui_controller.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::TitleScene::Controllers {

REGISTER_COMPONENT(TitleSceneController, "TitleSceneController");

using Pavobase::Sounds::SoundKind;
using Pavobase::Sounds::SoundManager;
using Pavobox::UserInterfaces::ScreenFader;

namespace {
constexpr float MusicFadeSeconds = 0.2f;
}

void TitleSceneController::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_root", _root);
  reader.Require("_cameraTarget", _cameraTarget);
  reader.Require("_uiController", _uiController);
  // Written as a negated comparison so that NaN fails too. With a speed of 0 the distance would
  // never grow and the lap would never end.
  if (reader.Read("_speed", _speed) && !(_speed > 0.0f)) reader.Fail("_speed", "must be above 0");
}

void TitleSceneController::Awake() {
  // The tap area is bound here so that a tap during the first fade-in already starts a game.
  // A press, not the pointer's entry: with a mouse, entry would come from merely hovering.
  _uiController->TapArea().AddListener(Engine::PointerEventType::PointerDown,
                                       [this](const Engine::PointerEventData& data) { StartGame(data); });
  SoundManager::Instance().Preload({Music, GameScene::SoundIds::StartGame, GameScene::SoundIds::UIClick});
  SoundManager::Instance().Play(SoundKind::Bgm, Music, SoundManager::LoopInfinite);
  Engine::StartRoutine(*this, Sequence());
}

Engine::Routine TitleSceneController::Sequence() {
  auto& stage = GameScene::Entities::Stage::Create(DemoStageNo, &_root->GetNode());
  stage.Initialize();
  // Borrowed from the stage; PlaceTarget dereferences it, so it must be set before the first
  // placement.
  _runWay = &stage.RunWay();
  PlaceTarget(0.0f);
  co_await ScreenFader::FadeIn();
  // A tap during the fade-in has already set _started, and a demo launched now would escape the
  // Stop in StartGame.
  if (!_started) _demoRoutine = Engine::StartRoutine(*this, MoveCamera());
}

void TitleSceneController::PlaceTarget(float distance) {
  GameScene::Entities::PlaceOnTrack(_cameraTarget->GetNode(), *_runWay, distance);
}

Engine::Routine TitleSceneController::MoveCamera() {
  while (true) {
    float d = 0.0f;
    while (d < _runWay->Length()) {
      PlaceTarget(d);
      // At 8 units a second and 60 frames a second, each step is about 0.13 units.
      d += _speed * Engine::Time::DeltaTime();
      co_await Engine::NextFrame{};
    }
    co_await ScreenFader::FadeOut();
    PlaceTarget(0.0f);
    co_await Engine::WaitSeconds{1.0f};
    co_await ScreenFader::FadeIn();
  }
}

void TitleSceneController::StartGame(const Engine::PointerEventData&) {
  if (_started) return;
  _started = true;
  _uiController->Disable();
  // Stopped before the fade-out begins, or a demo between laps could fade the screen back in
  // against it.
  _demoRoutine.Stop();
  _demoRoutine = {};
  SoundManager::Instance().Play(SoundKind::Se, GameScene::SoundIds::StartGame, 0);
  SoundManager::Instance().Stop(SoundKind::Bgm, MusicFadeSeconds);
  GameScene::GlobalVar::InitializeForNewGame();
  Engine::StartRoutine(*this, GotoNextScene());
}

Engine::Routine TitleSceneController::GotoNextScene() {
  co_await ScreenFader::FadeOut();
  Engine::World::LoadScene(NextScene);
}

}  // namespace App::TitleScene::Controllers
