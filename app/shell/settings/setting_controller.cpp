/*
 * Runs the settings window from spawn to close. Create instantiates the template, ReadFields binds
 * its parts, and Awake connects the controls, shows the stored values and fades the window in.
 * Switch changes go straight to the sound manager or the vibration preference, followed by a
 * click. The contact page opens asynchronously: the button keeps a handle that Update polls until
 * there is an answer. A tap outside starts the closing fade once, and the close event is handed to
 * that fade.
 */
#include "app/shell/settings/setting_controller.h"

#include "app/game/values/vibration_preference.h"
#include "app/shell/agreement/agreement_window.h"
#include "app/shell/agreement/common_text_window.h"
#include "app/shell/boot/build_settings.h"
#include "app/shell/windows/ui_click.h"
#include "app/shell/windows/window_fade.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/asset_error.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/templates.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibration.h"

namespace App::Settings {

REGISTER_COMPONENT(SettingController, "SettingController");

using Pavobase::Sounds::SoundManager;
using Pavobox::UserInterfaces::PavoButton;

// An empty onClose, such as nullptr, is not added, since calling an empty std::function throws.
SettingController& SettingController::Create(std::function<void()> onClose, Engine::Node* parent) {
  auto* window = &Engine::Templates::Instantiate<SettingController>(Template, parent);
  if (onClose) window->_onCloseEvent.AddListener(std::move(onClose));
  return *window;
}

void SettingController::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_canvasGroup", _canvasGroup);
  reader.Require("_vibration", _vibration);
  reader.Require("_vibrationSwitch", _vibrationSwitch);
  reader.Require("_soundSwitch", _soundSwitch);
  reader.Require("_outsideArea", _outsideArea);
  reader.Require("_contactButton", _contactButton);
  reader.Require("_privacyPolicyButton", _privacyPolicyButton);
  reader.Require("_agreementButton", _agreementButton);
  reader.Require("_notice", _notice);
}

void SettingController::Awake() {
  _outsideArea->AddListener(Engine::PointerEventType::PointerClick,
                            [this](const Engine::PointerEventData& data) { OnClickOutside(data); });
  // The listeners are connected before the stored values are filled in below. That works because
  // those values are set without notifying; a notifying set would store them again and play a
  // click on opening.
  _soundSwitch->OnValueChanged().AddListener([this](float v) { OnSoundSettingChanged(v); });
  _vibrationSwitch->OnValueChanged().AddListener([this](float v) { OnVibrationSettingChanged(v); });
  _contactButton->OnClick().AddListener([this](PavoButton& b) { OpenContactUrl(b); });
  _privacyPolicyButton->OnClick().AddListener([this](PavoButton& b) { OpenPrivacyPolicyUrl(b); });
  _agreementButton->OnClick().AddListener([this](PavoButton& b) { OpenAgreementUrl(b); });

  Shell::WindowFade::Hide(*_canvasGroup);
  // The row shows where the platform has a vibration motor (a phone's browser), not on a desktop.
  _vibration->SetActive(Engine::Vibration::IsAvailable());
  _vibrationSwitch->SetValueWithoutNotify(GameScene::VibrationPreference::IsOn() ? 1.0f : 0.0f);
  _notice->Owner().SetActive(false);
  const auto& volume = SoundManager::Instance().MasterVolume;
  // Without a master volume object the sound counts as on.
  _soundSwitch->SetValueWithoutNotify(volume && volume->Mute ? 0.0f : 1.0f);
  Shell::WindowFade::In(*_canvasGroup, FadeSeconds);
}

void SettingController::OnSoundSettingChanged(float value) {
  // The value 0.5 mutes just as 0 does; nothing but a full 1 unmutes.
  SoundManager::Instance().Mute(value < 1.0f);
  // Muting is heard at once, so the click after switching off is silent.
  Shell::PlayUiClick();
}

void SettingController::OnVibrationSettingChanged(float value) {
  GameScene::VibrationPreference::Set(value >= 1.0f);
  Shell::PlayUiClick();
}

void SettingController::OnClickOutside(const Engine::PointerEventData&) {
  // The window still exists during the 0.2 s fade, so a second tap can arrive. The flag keeps it
  // from clicking again and starting a second close.
  if (_closing) return;
  _closing = true;
  Shell::PlayUiClick();
  Shell::WindowFade::Close(*_canvasGroup, FadeSeconds, _onCloseEvent);
}

std::string SettingController::NoBrowserNotice(std::string_view address) {
  return "No web browser could open " + std::string(address);
}

void SettingController::OpenContactUrl(PavoButton&) {
  // Clears the line left by an earlier failure before the new attempt is answered. The handle is
  // replaced too, so the answer to an earlier press is no longer looked at.
  _notice->Owner().SetActive(false);
  _contactOpening = Engine::UrlOpener::Open(Shell::BuildSettings::Read().ContactPageAddress);
}

void SettingController::Update() {
  // Nothing is pending without a handle, and an undecided one is asked again next frame.
  if (!_contactOpening || _contactOpening->Current() == Engine::UrlOpener::Opening::State::Opening) return;
  if (_contactOpening->Current() == Engine::UrlOpener::Opening::State::Failed) {
    _notice->SetText(NoBrowserNotice(Shell::BuildSettings::Read().ContactPageAddress));
    _notice->Owner().SetActive(true);
  }
  // Dropping the handle after either outcome makes each answer count once; otherwise a failure
  // would show the notice anew every frame.
  _contactOpening.reset();
}

// Opens a text window, not a browser. It is placed under the settings' own parent, as a sibling,
// so it does not belong to the settings' node.
void SettingController::OpenPrivacyPolicyUrl(PavoButton&) {
  Agreements::CommonTextWindow::Create(Agreements::AgreementWindow::PrivacyPolicyTitle,
                                       Agreements::AgreementWindow::PrivacyPolicyTextAsset, GetNode().Parent());
}

void SettingController::OpenAgreementUrl(PavoButton&) {
  // The title is shared with the agreement window, but the text asset is this class's own
  // constant.
  Agreements::CommonTextWindow::Create(Agreements::AgreementWindow::TermsOfServiceTitle, AgreementTextAsset,
                                       GetNode().Parent());
}

}  // namespace App::Settings
