/*
 * Ends a lost run: Update waits out the delay, opens the game-over screen once and then idles. The
 * player's choice comes back through OnRetryCancelSelected, and from there a routine, not Update,
 * carries the fade and the load. The screen's callback captures this state, so it must still exist
 * when a button is pressed.
 */
#include "app/game/flow/game_over_state.h"

#include <stdexcept>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::GameScene::Controllers::States {

using Pavobox::UserInterfaces::ScreenFader;

GameOverState::GameOverState(GameSceneController& controller) : AbstractState(controller), _controller(controller) {}

void GameOverState::Start() { Context::Instance()->Dolly->Stop(); }

void GameOverState::Update() {
  switch (_state) {
    case State::Wait:
      if (!CountDown(_duration)) return;
      Pavobase::Sounds::SoundManager::Instance().Play(Pavobase::Sounds::SoundKind::Se, JingleId, 0);
      _controller.ShowGameOverUI([this](bool doRetry) { OnRetryCancelSelected(doRetry); });
      _state = State::WaitInput;
      return;
    case State::WaitInput:
      return;
  }
  // Both cases return, so only a value outside the enum gets here.
  throw std::out_of_range("GameOverState: impossible state value");
}

void GameOverState::OnRetryCancelSelected(bool doRetry) {
  Engine::StartRoutine(_controller.Owner(), GotoNextScene(doRetry));
}

Engine::Routine GameOverState::GotoNextScene(bool doRetry) {
  co_await ScreenFader::FadeOut();
  if (doRetry) {
    // Points won in the failed try are dropped before the load, because SetUpScene shows
    // GlobalVar::Score. The stage number is left alone, so the same stage is built again.
    GlobalVar::Score = Context::Instance()->BaseScore;
    Engine::World::LoadScene(GameSceneController::SceneName);
  } else if (Engine::Templates::SceneExists(TitleScene)) {
    Engine::World::LoadScene(TitleScene);
  } else {
    // With no title to begin from, the new game is set up here.
    GlobalVar::InitializeForNewGame();
    Engine::World::LoadScene(GameSceneController::SceneName);
  }
}

}  // namespace App::GameScene::Controllers::States
