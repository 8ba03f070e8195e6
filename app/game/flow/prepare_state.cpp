/*
 * Carries a stage from the fade-in to the first release, then hands over to GameState. Start
 * launches the fade, and Update polls for its end and then for the release. The release must come
 * after the fade, since each wait has its own update.
 */
#include "app/game/flow/prepare_state.h"

#include <memory>
#include <stdexcept>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "engine/cameras/camera_brain.h"
#include "engine/input/pointer_input.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::GameScene::Controllers::States {

using Pavobox::UserInterfaces::ScreenFader;

namespace {

// Does nothing when the context holds no camera brain.
void SetBlend(Engine::CameraBlend::Kind style, float duration) {
  if (Engine::CameraBrain* brain = Context::Instance()->CameraControl.Get()) brain->SetDefaultBlend({style, duration});
}

}  // namespace

// The score is recorded on construction, so BaseScore is set before Start runs.
PrepareState::PrepareState(GameSceneController& stateMachine) : AbstractState(stateMachine), _controller(stateMachine) {
  Context::Instance()->BaseScore = GlobalVar::Score;
}

void PrepareState::Start() {
  SetBlend(Engine::CameraBlend::Kind::Cut, 0.0f);
  Engine::StartRoutine(_controller.Owner(), ScreenFader::FadeIn());
}

void PrepareState::Update() {
  switch (_state) {
    case State::WaitFadeIn:
      if (ScreenFader::IsUnfold()) {
        _controller.ShowTutorial(1, TutorialHandIcon::Anim::Touch);
        _state = State::WaitFirstTouch;
      }
      return;
    case State::WaitFirstTouch:
      if (Engine::Input::GetPointerUp()) {
        // The easing replaces the cut set in Start before GameState is even constructed.
        SetBlend(Engine::CameraBlend::Kind::EaseInOut, PlayBlendSeconds);
        _controller.HideTutorial();
        SetNextState(std::make_unique<GameState>(_controller));
      }
      return;
  }
  // Both cases return, so only a value outside the enum gets here.
  throw std::out_of_range("PrepareState: impossible state value");
}

}  // namespace App::GameScene::Controllers::States
