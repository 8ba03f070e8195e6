/*
 * Keeps the HUD in step with the game. Awake hides both result screens and wires the four buttons;
 * from then on Update moves the displayed score toward GlobalVar::Score frame by frame. A Show
 * call for a result screen opens it and stores the caller's callbacks, and the click handlers take
 * them out and run them. _currentScore and the score text are written together in SetScore, so the
 * count continues from what is on display.
 */
#include "app/game/flow/ui_controller.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "app/game/values/global_var.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(UiController, "UiController");

void UiController::ReadFields(Engine::FieldReader& reader) {
  constexpr std::string_view kUnlinked = "must name an object of the HUD";
  // A link missing from the template fails the scene load with an AssetError naming the field,
  // which is why the methods below dereference these refs without checking them.
  reader.RequireLinked("_clearScreen", _clearScreen, kUnlinked);
  reader.RequireLinked("_gameOverScreen", _gameOverScreen, kUnlinked);
  reader.RequireLinked("_coinsValue", _coinsValue, kUnlinked);
  reader.RequireLinked("_stageValue", _stageValue, kUnlinked);
  reader.RequireLinked("_hand", _hand, kUnlinked);
  reader.RequireLinked("_effectPerfect", _effectPerfect, kUnlinked);
  reader.RequireLinked("_effectGreat", _effectGreat, kUnlinked);
  reader.RequireLinked("_nextButton", _nextButton, kUnlinked);
  reader.RequireLinked("_titleButton", _titleButton, kUnlinked);
  reader.RequireLinked("_retryButton", _retryButton, kUnlinked);
  reader.RequireLinked("_quitButton", _quitButton, kUnlinked);
}

void UiController::Awake() {
  _clearScreen->SetActive(false);
  _gameOverScreen->SetActive(false);
  _nextButton->OnClick().AddListener([this](auto& button) { OnClickNextButton(button); });
  _titleButton->OnClick().AddListener([this](auto& button) { OnClickTitle(button); });
  _retryButton->OnClick().AddListener([this](auto& button) { OnClickRetry(button); });
  _quitButton->OnClick().AddListener([this](auto& button) { OnClickQuit(button); });
}

void UiController::SetScore(int score) {
  // GlobalVar::Score is left alone, so if it differs, the next Update starts moving the display
  // from this value toward it.
  _currentScore = score;
  _coinsValue->SetText(std::to_string(score));
}

void UiController::SetStage(int stageNo) { _stageValue->SetText("STAGE " + std::to_string(stageNo)); }

void UiController::Update() {
  const int d = GlobalVar::Score - _currentScore;
  if (d == 0) return;
  // Halving rounds toward minus infinity, so a drop shows at once.
  const int half = d >= 0 ? d / 2 : -((-d + 1) / 2);
  // The floor of 10 keeps small gaps closing, since a gap of 1 halves to 0, and the min below
  // stops the overshoot: 97 toward 100 gives min(107, 100). On a drop from 500 to 200 half is
  // -150, so the step is 10 and min(510, 200) lands on 200 at once.
  const int step = std::max(10, half);
  SetScore(std::min(_currentScore + step, GlobalVar::Score));
}

void UiController::Open(Engine::SceneObject& screen) {
  screen.SetActive(true);
  auto* group = screen.GetComponent<Engine::CanvasGroup>();
  // Without a CanvasGroup the screen is simply shown, with no fade and no input lock.
  if (group == nullptr) return;
  group->SetAlpha(0.0f);
  group->SetInteractable(false);
  const Engine::Ref<Engine::CanvasGroup> fading(group);
  Engine::Tweens::To([fading] { return fading->Alpha(); }, [fading](float a) { fading->SetAlpha(a); }, 1.0f,
                     ScreenFadeSeconds)
      .SetTarget(*group)
      .OnComplete([fading] { fading->SetInteractable(true); });
}

void UiController::ShowClearScreen(bool perfect, std::function<void()> callback, std::function<void()> onTitle) {
  (perfect ? _effectPerfect : _effectGreat)->SetActive(true);
  Open(*_clearScreen);
  _onNextButtonCallback = std::move(callback);
  _onTitleCallback = std::move(onTitle);
}

void UiController::ShowGameOverScreen(std::function<void(bool)> callback) {
  Open(*_gameOverScreen);
  _onRetryQuitCallback = std::move(callback);
}

void UiController::ShowTutorial(int position, TutorialHandIcon::Anim anim) {
  _hand->SetPosition(static_cast<float>(position - 1) * HandLaneSpacing);
  _hand->Show(anim);
}

void UiController::HideTutorial() { _hand->Hide(); }

void UiController::PulseTutorial() { _hand->Pulse(); }

void UiController::OnClickNextButton(Pavobox::UserInterfaces::PavoButton&) {
  _onTitleCallback = nullptr;
  // The slot is emptied before the call, so a callback that shows a screen again can store new
  // callbacks without losing them afterwards.
  if (auto callback = std::exchange(_onNextButtonCallback, nullptr)) callback();
}

void UiController::OnClickTitle(Pavobox::UserInterfaces::PavoButton&) {
  // Dropped even when no onTitle was given, so a Title click also ends Next.
  _onNextButtonCallback = nullptr;
  if (auto callback = std::exchange(_onTitleCallback, nullptr)) callback();
}

void UiController::OnClickRetry(Pavobox::UserInterfaces::PavoButton&) {
  if (auto callback = std::exchange(_onRetryQuitCallback, nullptr)) callback(true);
}

void UiController::OnClickQuit(Pavobox::UserInterfaces::PavoButton&) {
  if (auto callback = std::exchange(_onRetryQuitCallback, nullptr)) callback(false);
}

}  // namespace App::GameScene::Controllers
