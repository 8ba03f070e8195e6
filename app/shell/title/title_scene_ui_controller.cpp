/*
 * Decides when the title accepts a tap, and animates its sign. Awake switches the tap area off,
 * then calls StartPulse at once or leaves that to the agreement window's callback; nothing else
 * here enables the area. TitleSceneController listens on TapArea and calls Disable when a game
 * starts.
 */
#include "app/shell/title/title_scene_ui_controller.h"

#include <algorithm>
#include <cmath>

#include "app/shell/agreement/agreement_window.h"
#include "app/shell/settings/setting_controller.h"
#include "base/extensions/graphic_color.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/routines/routine_scheduler.h"

namespace App::TitleScene::Controllers {

REGISTER_COMPONENT(TitleSceneUiController, "TitleSceneUiController");

void TitleSceneUiController::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_eventTrigger", _eventTrigger);
  reader.Require("_tapToStart", _tapToStart);
  reader.Require("_uiRoot", _uiRoot);
  reader.Require("_settingButton", _settingButton);
  // Read, unlike Require, accepts a missing field, so this reference may be empty.
  reader.Read("_debugButton", _debugButton);
}

void TitleSceneUiController::Awake() {
  _settingButton->OnClick().AddListener([this](Pavobox::UserInterfaces::PavoButton& b) { ShowSetting(b); });
  // Off before the agreement check, so the area stays off for as long as the window is open.
  Disable();
  if (Agreements::AgreementWindow::IsUserConfirmAll()) {
    StartPulse();
    return;
  }
  _window = Engine::Ref<Agreements::AgreementWindow>(
      &Agreements::AgreementWindow::Create(&_uiRoot->GetNode(), [this] { OnConfirmAgreements(); }));
  _window->Show();
}

void TitleSceneUiController::Enable() { _eventTrigger->SetEnabled(true); }
void TitleSceneUiController::Disable() { _eventTrigger->SetEnabled(false); }
bool TitleSceneUiController::IsEnabled() const { return _eventTrigger->Enabled(); }

void TitleSceneUiController::OnConfirmAgreements() { StartPulse(); }

// Meant to run once a scene: a second call would add another routine setting the same alpha.
void TitleSceneUiController::StartPulse() {
  Enable();
  Engine::StartRoutine(*this, FadeImage());
}

Engine::Routine TitleSceneUiController::FadeImage() {
  float theta = 0.0f;
  while (true) {
    // theta is in degrees. At 0 the sum is 1.5, clamped to 1; at 90 it is 0.5; from 120 to 240 the
    // sign is invisible. At 3.5 degrees a frame a cycle takes about 103 frames.
    const float alpha = std::clamp(std::cos(theta * 0.017453292f) + 0.5f, 0.0f, 1.0f);
    _tapToStart->SetColor(Pavobase::Extensions::GraphicColor::WithAlpha(_tapToStart->Color(), alpha));
    theta = std::fmod(theta + 3.5f, 360.0f);
    co_await Engine::NextFrame{};
  }
}

void TitleSceneUiController::ShowSetting(Pavobox::UserInterfaces::PavoButton&) {
  Settings::SettingController::Create(nullptr, &_uiRoot->GetNode());
}

}  // namespace App::TitleScene::Controllers
