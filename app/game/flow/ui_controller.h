// The game scene's HUD: the score at the top (counting up toward GlobalVar::Score, half the
// gap and at least 10 points a frame), the stage number, the pointing hand of the tutorial,
// and the two result screens: clear (the perfect or the great effect, Next, and Title back to
// the title) and game over (Retry and Quit). A screen's callbacks are used once: after a click
// on any of its buttons, no click on it does anything.
// A result screen with a CanvasGroup fades in and takes input once it is fully shown.
//
// Template fields of "UiController" (all required, {"ref": ...}): "_clearScreen",
// "_gameOverScreen", "_coinsValue" (Text), "_stageValue" (Text), "_hand"
// (TutorialHandIcon), "_effectPerfect", "_effectGreat", "_nextButton", "_titleButton",
// "_retryButton", "_quitButton" (PavoButton).
#pragma once

#include <functional>

#include "app/game/flow/tutorial_hand_icon.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "kit/button/pavo_button.h"

namespace App::GameScene::Controllers {

class UiController final : public Engine::Component {
 public:
  // Anchored x of the hand per lane step: lane 0 (right) at +700, 1 at 0, 2 (left) at -700.
  static constexpr float HandLaneSpacing = -700.0f;
  static constexpr float ScreenFadeSeconds = 0.25f;

  // Shows the score at once, without counting.
  void SetScore(int score);
  int CurrentScore() const { return _currentScore; }
  void SetStage(int stageNo);

  // onTitle, when given, is what the clear screen's Title button does.
  void ShowClearScreen(bool perfect, std::function<void()> callback, std::function<void()> onTitle = nullptr);
  void ShowGameOverScreen(std::function<void(bool)> callback);
  void ShowTutorial(int position, TutorialHandIcon::Anim anim);
  void HideTutorial();
  // The hand swells once: the swipe was not the one it shows.
  void PulseTutorial();
  bool IsTutorialActive() const { return _hand->IsShowing(); }

  void OnClickNextButton(Pavobox::UserInterfaces::PavoButton& button);
  void OnClickTitle(Pavobox::UserInterfaces::PavoButton& button);
  void OnClickRetry(Pavobox::UserInterfaces::PavoButton& button);
  void OnClickQuit(Pavobox::UserInterfaces::PavoButton& button);

  TutorialHandIcon& Hand() const { return *_hand; }
  Engine::Text& ScoreLabel() const { return *_coinsValue; }
  Engine::Text& StageLabel() const { return *_stageValue; }
  Engine::SceneObject& ClearScreen() const { return *_clearScreen; }
  Engine::SceneObject& GameOverScreen() const { return *_gameOverScreen; }
  Engine::SceneObject& EffectPerfect() const { return *_effectPerfect; }
  Engine::SceneObject& EffectGreat() const { return *_effectGreat; }
  Pavobox::UserInterfaces::PavoButton& NextButton() const { return *_nextButton; }
  Pavobox::UserInterfaces::PavoButton& TitleButton() const { return *_titleButton; }
  Pavobox::UserInterfaces::PavoButton& RetryButton() const { return *_retryButton; }
  Pavobox::UserInterfaces::PavoButton& QuitButton() const { return *_quitButton; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Open(Engine::SceneObject& screen);

  Engine::Ref<Engine::SceneObject> _clearScreen;
  Engine::Ref<Engine::SceneObject> _gameOverScreen;
  Engine::Ref<Engine::Text> _coinsValue;
  Engine::Ref<Engine::Text> _stageValue;
  Engine::Ref<TutorialHandIcon> _hand;
  Engine::Ref<Engine::SceneObject> _effectPerfect;
  Engine::Ref<Engine::SceneObject> _effectGreat;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _nextButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _titleButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _retryButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _quitButton;
  std::function<void()> _onNextButtonCallback;
  std::function<void()> _onTitleCallback;
  std::function<void(bool)> _onRetryQuitCallback;
  int _currentScore = 0;
};

}  // namespace App::GameScene::Controllers
