// The pause of play: the HUD's pause button (Escape and P on a desktop, through its key
// shortcuts) or the player leaving (a window losing focus, a hidden tab) stops the game's
// clock: the time scale goes to 0, so runners, tweens, physics, debris and animations stand
// still, the scene's state machine and key gestures are switched off and the music pauses. A
// dimmed overlay says "PAUSED" with RESUME and QUIT. RESUME counts 3-2-1 (0.3 s each, in real
// time) before the clock runs again; focus coming back resumes nothing. QUIT records the
// score reached and goes to the title as the game-over screen's Quit does.
//
// Play can be paused only while the play state runs and no tutorial prompt holds the squad:
// not while waiting for the first tap, at a tutorial stop, at the clear or the game over;
// the button hides there.
//
// Template fields of "PauseMenu" (required, {"ref": ...}): "_pauseButton", "_resumeButton",
// "_quitButton" (PavoButton), "_overlay" (the dimmed layer), "_menu" (the title and the two
// buttons), "_countdown" (Text).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/text.h"
#include "kit/button/pavo_button.h"

namespace App::GameScene::Controllers {

class GameSceneController;

class PauseMenu final : public Engine::Component {
 public:
  enum class Phase { Playing, Paused, CountingDown, Leaving };
  static constexpr int CountdownSteps = 3;
  static constexpr float CountdownStepSeconds = 0.3f;

  Phase CurrentPhase() const { return _phase; }
  bool IsPaused() const { return _phase != Phase::Playing; }
  // Whether play may be paused now (the play state runs, no tutorial prompt holds the squad).
  bool CanPause() const;

  // What the buttons do.
  void Pause();
  void Resume();
  void Quit();

  Pavobox::UserInterfaces::PavoButton& PauseButton() const { return *_pauseButton; }
  Pavobox::UserInterfaces::PavoButton& ResumeButton() const { return *_resumeButton; }
  Pavobox::UserInterfaces::PavoButton& QuitButton() const { return *_quitButton; }
  Engine::SceneObject& Overlay() const { return *_overlay; }
  Engine::Text& Countdown() const { return *_countdown; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Switches the scene's flow (its controller and key gestures) on or off.
  void SetFlowRunning(bool running);
  void Run();
  void ShowCountdown();
  Engine::Routine QuitToTitle();

  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _pauseButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _resumeButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _quitButton;
  Engine::Ref<Engine::SceneObject> _overlay;
  Engine::Ref<Engine::SceneObject> _menu;
  Engine::Ref<Engine::Text> _countdown;
  Engine::Ref<GameSceneController> _controller;
  Phase _phase = Phase::Playing;
  float _countdownLeft = 0.0f;
  int _shownStep = 0;
  float _timeScale = 1.0f;  // the scale play ran at before the pause
  bool _clockStopped = false;
  unsigned long long _focusLosses = 0;
  // Whether the current state is the play state, looked up once per state started.
  mutable std::uint64_t _statesSeen = UINT64_MAX;
  mutable bool _inPlayState = false;
};

}  // namespace App::GameScene::Controllers
