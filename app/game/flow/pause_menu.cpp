/*
 * Play is paused and resumed by a four-phase machine driven by the buttons and by Update, which
 * watches for lost focus and runs the countdown. Pausing saves the time scale, sets it to 0 and
 * switches off the controller and key gestures; Run undoes this once the countdown ends. Quitting
 * keeps the clock stopped until the fade has covered the screen, then restores it and loads the
 * next scene. The time scale outlives the scene, so each way out of a pause has to put the saved
 * value back.
 */
#include "app/game/flow/pause_menu.h"

#include <cmath>
#include <string>
#include <string_view>

#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/key_gestures.h"
#include "app/game/values/best_score.h"
#include "app/game/values/global_var.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(PauseMenu, "PauseMenu");

namespace {

// Update calls this on each frame of play, so SetActive is reached only when the state really
// changes.
void Show(Engine::SceneObject& object, bool shown) {
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

}  // namespace

void PauseMenu::ReadFields(Engine::FieldReader& reader) {
  constexpr std::string_view kUnlinked = "must name an object of the pause menu";
  reader.RequireLinked("_pauseButton", _pauseButton, kUnlinked);
  reader.RequireLinked("_resumeButton", _resumeButton, kUnlinked);
  reader.RequireLinked("_quitButton", _quitButton, kUnlinked);
  reader.RequireLinked("_overlay", _overlay, kUnlinked);
  reader.RequireLinked("_menu", _menu, kUnlinked);
  reader.RequireLinked("_countdown", _countdown, kUnlinked);
}

void PauseMenu::Awake() {
  _pauseButton->OnClick().AddListener([this](auto&) { Pause(); });
  _resumeButton->OnClick().AddListener([this](auto&) { Resume(); });
  _quitButton->OnClick().AddListener([this](auto&) { Quit(); });
  _overlay->SetActive(false);
  _pauseButton->Owner().SetActive(false);
}

void PauseMenu::Start() {
  _controller = Engine::Ref<GameSceneController>(Engine::World::FindFirst<GameSceneController>());
  // The losses counted so far are the baseline; without it, a loss from before this scene would
  // pause play on the first update.
  _focusLosses = Engine::Application::FocusLosses();
}

// A queued next state already forbids the pause, so play cannot be frozen halfway through a change
// of state. The dynamic_cast result is kept until StatesStarted changes; the initial UINT64_MAX
// forces a lookup on the first call that gets this far.
bool PauseMenu::CanPause() const {
  if (!_controller || _controller->NextState() != nullptr || _controller->IsTutorialActive()) return false;
  if (_controller->StatesStarted() != _statesSeen) {
    _statesSeen = _controller->StatesStarted();
    _inPlayState = dynamic_cast<States::GameState*>(_controller->CurrentState()) != nullptr;
  }
  return _inPlayState;
}

void PauseMenu::Update() {
  const unsigned long long losses = Engine::Application::FocusLosses();
  // Comparing counts instead of asking for the current focus also catches a loss and return
  // between two updates.
  const bool left = losses != _focusLosses;
  // Stored in every phase, so a loss while already paused is used up here and does not interrupt a
  // later countdown.
  _focusLosses = losses;
  switch (_phase) {
    case Phase::Playing: {
      const bool can = CanPause();
      Show(_pauseButton->Owner(), can);
      if (left && can) Pause();
      return;
    }
    case Phase::CountingDown:
      if (left) {
        Pause();
        return;
      }
      // The scaled delta is 0 while the clock is stopped, so only unscaled time can end the
      // countdown.
      _countdownLeft -= Engine::Time::UnscaledDeltaTime();
      if (_countdownLeft <= 0.0f) {
        Run();
      } else {
        ShowCountdown();
      }
      return;
    case Phase::Paused:
    case Phase::Leaving:
      return;
  }
}

void PauseMenu::SetFlowRunning(bool running) {
  if (_controller) _controller->SetEnabled(running);
  if (auto* keys = Engine::World::FindFirst<KeyGestures>()) keys->SetEnabled(running);
}

void PauseMenu::Pause() {
  if (_phase == Phase::Paused || _phase == Phase::Leaving) return;
  // Coming from the countdown, the clock is already stopped and the flow off. Saving the scale
  // again there would store 0, and resuming would then leave the game frozen.
  if (_phase == Phase::Playing) {
    if (!CanPause()) return;
    _timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    _clockStopped = true;
    SetFlowRunning(false);
    Pavobase::Sounds::SoundManager::Instance().Pause(Pavobase::Sounds::SoundKind::Bgm, true);
    Engine::Log::Debugf("pause: play paused at {:.2f} s of game time", Engine::Time::Now());
  }
  _phase = Phase::Paused;
  Show(_pauseButton->Owner(), false);
  Show(*_overlay, true);
  Show(*_menu, true);
  Show(_countdown->Owner(), false);
}

void PauseMenu::Resume() {
  if (_phase != Phase::Paused) return;
  _phase = Phase::CountingDown;
  _countdownLeft = CountdownSteps * CountdownStepSeconds;
  // No step is numbered 0, so the first ShowCountdown always sets the text, even after an earlier
  // countdown.
  _shownStep = 0;
  Show(*_menu, false);
  Show(_countdown->Owner(), true);
  ShowCountdown();
}

void PauseMenu::ShowCountdown() {
  // The time left is rounded up to whole steps: 0.75 s / 0.3 s = 2.5 shows 3. The small
  // subtraction keeps a quotient a hair above 3 from showing 4, and the lower bound keeps the last
  // number at 1.
  const int step = std::max(1, static_cast<int>(std::ceil(_countdownLeft / CountdownStepSeconds - 1e-4f)));
  if (step != _shownStep) {
    _shownStep = step;
    _countdown->SetText(std::to_string(step));
  }
  // Each number lands from a little larger, in the real time of its own step.
  const float intoStep =
      1.0f - (_countdownLeft - static_cast<float>(step - 1) * CountdownStepSeconds) / CountdownStepSeconds;
  // The scale falls from 1.4 to 1 over the first third of a step. With 0.85 s left, step 3 is one
  // sixth done, so the scale is 1 + 0.4 * (1 - 0.5) = 1.2.
  const float scale = 1.0f + 0.4f * (1.0f - std::min(1.0f, intoStep * 3.0f));
  _countdown->GetNode().SetLocalScale(Vec3(scale, scale, 1.0f));
}

void PauseMenu::Run() {
  _phase = Phase::Playing;
  Show(*_overlay, false);
  Engine::Time::SetTimeScale(_timeScale);
  _clockStopped = false;
  SetFlowRunning(true);
  Pavobase::Sounds::SoundManager::Instance().Pause(Pavobase::Sounds::SoundKind::Bgm, false);
  Engine::Log::Debugf("pause: play resumed at {:.2f} s of game time", Engine::Time::Now());
}

void PauseMenu::Quit() {
  if (_phase != Phase::Paused) return;
  // Pause, Resume and Quit all refuse this phase, so the score is recorded once and one routine
  // runs, whatever is pressed during the fade.
  _phase = Phase::Leaving;
  Show(*_menu, false);
  BestScore::Record(GlobalVar::Score);
  Pavobase::Sounds::SoundManager::Instance().Stop(Pavobase::Sounds::SoundKind::Bgm, 0.0f);
  Engine::StartRoutine(*this, QuitToTitle());
}

Engine::Routine PauseMenu::QuitToTitle() {
  // The fader steps by frames, so it covers the screen while the clock stands still.
  co_await Pavobox::UserInterfaces::ScreenFader::FadeOut();
  // Restored before the load, so the next scene starts with a running clock; clearing the flag
  // then leaves OnDestroy nothing to restore.
  Engine::Time::SetTimeScale(_timeScale);
  _clockStopped = false;
  if (Engine::Templates::SceneExists(States::GameOverState::TitleScene)) {
    Engine::World::LoadScene(States::GameOverState::TitleScene);
  } else {
    // With no title scene to go to, a new game starts in the game scene, so the values of the
    // abandoned run are reset first.
    GlobalVar::InitializeForNewGame();
    Engine::World::LoadScene(GameSceneController::SceneName);
  }
}

void PauseMenu::OnDestroy() {
  // The clock is the process's: a scene that goes while paused leaves it running.
  if (_clockStopped) Engine::Time::SetTimeScale(_timeScale);
}

}  // namespace App::GameScene::Controllers
