/*
 * The music of play follows the scene's states through three phases that only move forward:
 * waiting, playing, ended. Update compares the controller's count of started states with the last
 * one seen and examines the current state only when it differs. The play state fades the loop in,
 * and the clear or game-over state fades it out.
 */
#include "app/game/flow/play_music.h"

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/world.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(PlayMusic, "PlayMusic");

using Pavobase::Sounds::SoundKind;
using Pavobase::Sounds::SoundManager;

void PlayMusic::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_music", _music);
  // The field has a default, so this fails only when the template sets an empty name.
  if (_music.empty()) reader.Fail("_music", "must name a sound");
  reader.Read("_fadeInSeconds", _fadeInSeconds);
  reader.Read("_fadeOutSeconds", _fadeOutSeconds);
}

// Under the fader, so the first bar costs its frame nothing.
void PlayMusic::Awake() { SoundManager::Instance().Preload({_music}); }

void PlayMusic::Update() {
  if (_phase == Phase::Ended) return;
  if (!_controller) {
    // The controller is looked up on update until found, so the scene need not create it before
    // this component.
    _controller = Engine::Ref<GameSceneController>(Engine::World::FindFirst<GameSceneController>());
    if (!_controller) return;
  }
  // The phase follows the state alone, so a frame on which no state started changes nothing.
  if (_controller->StatesStarted() == _statesSeen) return;
  _statesSeen = _controller->StatesStarted();
  States::AbstractState* state = _controller->CurrentState();
  // Each change needs its own phase, so a play state starting again does not restart the loop, and
  // a clear before play stops nothing.
  if (_phase == Phase::Waiting && dynamic_cast<States::GameState*>(state) != nullptr) {
    SoundManager::Instance().PlayFadingIn(SoundKind::Bgm, _music, SoundManager::LoopInfinite, _fadeInSeconds);
    _phase = Phase::Playing;
  } else if (_phase == Phase::Playing && (dynamic_cast<States::ClearState*>(state) != nullptr ||
                                          dynamic_cast<States::GameOverState*>(state) != nullptr)) {
    SoundManager::Instance().Stop(SoundKind::Bgm, _fadeOutSeconds);
    _phase = Phase::Ended;
  }
}

}  // namespace App::GameScene::Controllers
