/*
 * Builds the game scene when it starts and hands play to the states, beginning with PrepareState.
 * SetUpScene makes the runners and the stage, publishes them in the Context and readies the dolly,
 * the HUD and the sounds. The states reach the squad through the Context and the screens through
 * this controller, whose Show, Hide and Pulse methods pass the request on to the UiController.
 */
#include "app/game/flow/game_scene_controller.h"

#include <memory>
#include <utility>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/prepare_state.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/stage.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "app/game/values/sound_ids.h"
#include "base/sounds/sound_manager.h"
#include "engine/cameras/camera_brain.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/world.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(GameSceneController, "GameSceneController");

void GameSceneController::ReadFields(Engine::FieldReader& reader) {
  // Both links are required, so the methods below use them without a null check.
  reader.RequireLinked("_uiController", _uiController, "must name the HUD's UiController");
  reader.RequireLinked("_root", _root, "must name the object the stage is built under");
}

void GameSceneController::Start() { SetUpScene(); }

void GameSceneController::SetUpScene() {
  // Stage 0 means that no game is under way. A retry or a next stage arrives with its number set
  // and keeps its score.
  if (GlobalVar::StageNo == 0) GlobalVar::InitializeForNewGame();
  Context* context = Context::Instance();
  // These checks come before anything is built, so a badly set up scene stops with a message and
  // no half-made stage.
  if (context == nullptr) throw Engine::AssetError("the game scene has no object with a Context");
  Entities::PlayerUnitDolly* dolly = context->Dolly.Get();
  if (dolly == nullptr) throw Engine::AssetError("the game scene's Context has no \"_dolly\"");

  const Entities::PlayerUnits units = Entities::PlayerUnit::Create();
  Entities::Stage& stage = Entities::Stage::Create(GlobalVar::StageNo, &_root->GetNode());
  stage.Initialize();
  context->Units = units;
  context->Stage = &stage;
  // The dolly needs the stage's run way, so the stage is made first; the runners are placed once
  // the dolly has been initialized with it.
  dolly->Initialize(stage.RunWay(), TopSpeed);
  dolly->LocatePlayerUnits(units);
  context->CameraControl = Engine::World::FindFirst<Engine::CameraBrain>();
  _uiController->SetScore(GlobalVar::Score);
  _uiController->SetStage(GlobalVar::StageNo);
  // Under the fader: the first smash, miss, clear or button press then reads no file.
  Pavobase::Sounds::SoundManager::Instance().Preload({SoundIds::Hit1, SoundIds::Hit2, States::ClearState::JingleId,
                                                      States::GameOverState::JingleId, SoundIds::UIClick});
  // Comes last, so that the states find the Context filled: ClearState, for one, uses its Units
  // and Dolly unprepared by itself.
  ChangeState(std::make_unique<States::PrepareState>(*this));
}

void GameSceneController::ShowClearUI(bool perfect, std::function<void()> onNextCallback,
                                      std::function<void()> onTitle) {
  // The callbacks were taken by value and are moved on, which avoids a second copy.
  _uiController->ShowClearScreen(perfect, std::move(onNextCallback), std::move(onTitle));
}

void GameSceneController::ShowGameOverUI(std::function<void(bool)> onNextCallback) {
  _uiController->ShowGameOverScreen(std::move(onNextCallback));
}

void GameSceneController::ShowTutorial(int position, TutorialHandIcon::Anim anim) {
  _uiController->ShowTutorial(position, anim);
}

void GameSceneController::HideTutorial() { _uiController->HideTutorial(); }

void GameSceneController::PulseTutorial() { _uiController->PulseTutorial(); }

}  // namespace App::GameScene::Controllers
