/*
 * Ends a won stage in steps held in _state. Update waits out the delay, opens the clear screen
 * once and then idles until GoNextStage or GoTitle, handed to that screen as callbacks, starts a
 * fade and picks the scene Update loads when the fade is done. The callbacks capture this state,
 * so it must outlive their use.
 */
#include "app/game/flow/clear_state.h"

#include <algorithm>
#include <stdexcept>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/tween/tween.h"
#include "kit/fader/screen_fader.h"

namespace App::GameScene::Controllers::States {

using Pavobox::UserInterfaces::ScreenFader;

// A Context must exist before this state is made, since its instance is dereferenced here.
ClearState::ClearState(GameSceneController& stateMachine)
    : AbstractState(stateMachine), _controller(stateMachine), _context(*Context::Instance()) {}

void ClearState::Start() {
  _context.Dolly->Stop();
  _context.Dolly->EnableClearCamera(true);
  _context.Dolly->CentreClearCamera();
  RotateLightToUnit();
}

void ClearState::RotateLightToUnit() {
  Engine::Light* light = Engine::World::FindFirst<Engine::Light>();
  if (light == nullptr) return;
  Engine::Node& node = light->GetNode();
  // Yaw is applied last, so adding 180 degrees to it turns about the vertical axis.
  const Quat turned = Math::AngleAxis(180.0f, Vec3(0.0f, 1.0f, 0.0f)) * node.LocalRotation();
  Engine::Tweens::LocalRotate(node, turned, LightTurnSeconds);
}

void ClearState::Update() {
  switch (_state) {
    case State::WaitSec: {
      // At a steady 1/60 s per frame the 0.6 s wait ends on the 36th update.
      if (!CountDown(_duration)) return;
      for (const auto& unit : _context.Units) {
        if (unit) unit->Dance();
      }
      const auto& units = _context.Dolly->GetPlayerUnits();
      // An empty slot or a runner no longer alive makes this false.
      const bool perfect = std::all_of(units.begin(), units.end(), [](const auto& u) { return u && u->IsAlive; });
      Pavobase::Sounds::SoundManager::Instance().Play(Pavobase::Sounds::SoundKind::Se, JingleId, 0);
      _controller.ShowClearUI(
          perfect, [this] { GoNextStage(); }, [this] { GoTitle(); });
      // Moving on here keeps the next update from playing the jingle and opening the screen again.
      _state = State::WaitTouch;
      return;
    }
    case State::WaitTouch:
      return;
    case State::GotoNextScene:
      if (ScreenFader::IsFolded()) {
        // The stage number changes before the load, because the new scene's SetUpScene reads it to
        // build the stage.
        GlobalVar::AdvanceStage();
        Engine::World::LoadScene(GameSceneController::SceneName);
      }
      return;
    case State::GotoTitle:
      if (!ScreenFader::IsFolded()) return;
      if (Engine::Templates::SceneExists(TitleScene)) {
        Engine::World::LoadScene(TitleScene);
      } else {
        GlobalVar::InitializeForNewGame();
        Engine::World::LoadScene(GameSceneController::SceneName);
      }
      return;
  }
  // The cases above all return, so this is reached only by a value outside the enum.
  throw std::out_of_range("ClearState: impossible state value");
}

void ClearState::GoNextStage() {
  // The fade runs on the controller's object, while Update polls for its end.
  Engine::StartRoutine(_controller.Owner(), ScreenFader::FadeOut());
  _state = State::GotoNextScene;
}

void ClearState::GoTitle() {
  Engine::StartRoutine(_controller.Owner(), ScreenFader::FadeOut());
  _state = State::GotoTitle;
}

}  // namespace App::GameScene::Controllers::States
