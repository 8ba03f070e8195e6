/*
 * Shows two consent boxes and an OK button, and keeps the ticked state in two flags from which the
 * button, the hint and the shakes are worked out. Create instantiates the template and calls
 * Initialize, which takes the flags from GameData and hides the window until Show fades it in.
 * Changes of a box arrive through the toggles' listeners, update its flag and then refresh button
 * and hint. OK writes both flags to GameData, asks for a save and starts the closing fade, which
 * is given the caller's callback.
 */
#include "app/shell/agreement/agreement_window.h"

#include <cmath>
#include <numbers>

#include "app/shell/agreement/common_text_window.h"
#include "app/shell/agreement/game_data.h"
#include "app/shell/windows/ui_click.h"
#include "app/shell/windows/window_fade.h"
#include "engine/core/asset_error.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/rect_node.h"

namespace App::Agreements {

REGISTER_COMPONENT(AgreementWindow, "AgreementWindow");

using Pavobox::UserInterfaces::PavoButton;

namespace {
const Rgba HintColor{0.42f, 0.44f, 0.5f, 1.0f};
const Rgba MissingColor{0.78f, 0.18f, 0.16f, 1.0f};

// In the background: the window's fade goes on. The store has logged why a save failed.
void SaveAgreement() {
  if (!Engine::Store::SaveInBackground()) {
    Engine::Log::Warning("settings: the agreement holds until the game closes and is asked again at the next start");
  }
}
}  // namespace

AgreementWindow& AgreementWindow::Create(Engine::Node* parent, std::function<void()> onClick) {
  auto* window = &Engine::Templates::Instantiate<AgreementWindow>(Template, parent);
  window->Initialize(std::move(onClick));
  return *window;
}

// Asks the stored confirmations, not a window's flags, so a terms box that is ticked but not yet
// confirmed with OK does not count.
bool AgreementWindow::IsUserConfirmAll() {
  return GameData::IsConfirmedPrivacyPolicy() && GameData::IsConfirmedTermsOfService();
}

void AgreementWindow::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_canvasGroup", _canvasGroup);
  reader.Require("_checkPrivacyPolicy", _checkPrivacyPolicy);
  reader.Require("_checkTermsOfService", _checkTermsOfService);
  reader.Require("_okButton", _okButton);
  reader.Require("_termsOfServiceButton", _termsOfServiceButton);
  reader.Require("_privacyPolicyButton", _privacyPolicyButton);
  reader.Require("_okButtonTaps", _okButtonTaps);
  reader.Require("_missingHint", _missingHint);
}

void AgreementWindow::Awake() {
  _termsOfServiceButton->OnClick().AddListener([this](PavoButton& b) { ShowTermsOfService(b); });
  _privacyPolicyButton->OnClick().AddListener([this](PavoButton& b) { ShowPrivacyPolicy(b); });
  _checkTermsOfService->OnValueChanged().AddListener([this](bool on) { OnCheckTermOfService(on); });
  _checkPrivacyPolicy->OnValueChanged().AddListener([this](bool on) { OnCheckPrivacyPolicy(on); });
  _okButton->OnClick().AddListener([this](PavoButton& b) { OnClickOkButton(b); });
  // Needed beside the click listener because the hint is for taps on a disabled button;
  // OnTapDisabledOk ignores those on a usable one.
  _okButtonTaps->AddListener(Engine::PointerEventType::PointerClick,
                             [this](const Engine::PointerEventData&) { OnTapDisabledOk(); });
}

void AgreementWindow::Initialize(std::function<void()> action) {
  if (action) _onClickOk.AddListener(std::move(action));
  _okButton->SetInteractable(IsUserConfirmAll());
  Shell::WindowFade::Hide(*_canvasGroup);
  // Flags and boxes have to start out equal, since the OnCheck methods take a value equal to the
  // flag as no change.
  _agreePrivacyPolicy = GameData::IsConfirmedPrivacyPolicy();
  _agreeTermsOfService = GameData::IsConfirmedTermsOfService();
  _checkPrivacyPolicy->SetIsOnWithoutNotify(_agreePrivacyPolicy);
  _checkTermsOfService->SetIsOnWithoutNotify(_agreeTermsOfService);
  UpdateHint();
}

void AgreementWindow::Show() { Shell::WindowFade::In(*_canvasGroup, FadeSeconds); }

void AgreementWindow::UpdateOkButton() {
  _okButton->SetInteractable(_agreePrivacyPolicy && _agreeTermsOfService);
  UpdateHint();
}

void AgreementWindow::UpdateHint() {
  // Also replaces the red message of an earlier tap: after a change of either box the neutral text
  // is back, or none once both are ticked.
  _missingHint->SetText(_agreePrivacyPolicy && _agreeTermsOfService ? "" : HintBoth);
  _missingHint->SetColor(HintColor);
}

void AgreementWindow::OnTapDisabledOk() {
  // The trigger takes taps whatever the canvas group says: not while the window fades.
  if (_closing || _okButton->Interactable() || !Engine::CanvasGroup::AllowsInteraction(Owner())) return;
  // OK is disabled only while at least one flag is false, so the last branch means that just the
  // privacy box is clear.
  _missingHint->SetText(!_agreeTermsOfService && !_agreePrivacyPolicy ? HintBothMissing
                        : !_agreeTermsOfService                       ? HintTermsMissing
                                                                      : HintPrivacyMissing);
  _missingHint->SetColor(MissingColor);
  if (!_agreeTermsOfService) Shake(*_checkTermsOfService, _termsShake);
  if (!_agreePrivacyPolicy) Shake(*_checkPrivacyPolicy, _privacyShake);
}

void AgreementWindow::Shake(Engine::Toggle& box, Engine::TweenHandle& shake) {
  Engine::RectNode* row = box.GetComponent<Engine::RectNode>();
  if (row == nullptr) return;
  // A tap during a shake starts it afresh; without the kill two tweens would move the same row.
  shake.Kill();
  // The resting x is taken as 0 and not read from the row, which may be in mid-swing. A row laid
  // out at another x would jump to 0.
  const Vec2 rest{0.0f, row->AnchoredPosition().y};
  row->SetAnchoredPosition(rest);
  // Looked up again at each step, so the tween does nothing once the row is gone.
  Engine::Ref<Engine::RectNode> target(row);
  // Four swings that die away, on a linear clock so each swing keeps its length.
  shake = Engine::Tweens::To([] { return 0.0f; },
                             [target, rest](float t) {
                               if (Engine::RectNode* r = target.Get()) {
                                 // As t goes from 0 to 1 the angle covers 8 pi, four full periods.
                                 // At t = 1/16 the sine is 1 and the offset 28 * 15/16 = 26.25
                                 // units; at t = 1 the factor 1 - t is 0, which leaves the row at
                                 // rest.
                                 const float swing = std::sin(t * 8.0f * std::numbers::pi_v<float>);
                                 r->SetAnchoredPosition(rest + Vec2(ShakeDistance * (1.0f - t) * swing, 0.0f));
                               }
                             },
                             1.0f, ShakeSeconds)
              .SetEase([](float t) { return t; })
              .SetTarget(row->Owner());
}

void AgreementWindow::OnCheckTermOfService(bool isChecked) {
  if (isChecked == _agreeTermsOfService) return;
  Shell::PlayUiClick();
  _agreeTermsOfService = isChecked;
  UpdateOkButton();
}

void AgreementWindow::OnCheckPrivacyPolicy(bool isChecked) {
  if (isChecked == _agreePrivacyPolicy) return;
  Shell::PlayUiClick();
  GameData::SetIsConfirmedPrivacyPolicy(isChecked);
  // Written out at once, so the box is as last set even if the game is closed before OK.
  SaveAgreement();
  _agreePrivacyPolicy = isChecked;
  UpdateOkButton();
}

// Documents open as siblings of this window, under the same parent, and not inside it.
Engine::Node* AgreementWindow::DocumentParent() { return GetNode().Parent(); }

void AgreementWindow::ShowTermsOfService(PavoButton&) {
  CommonTextWindow::Create(TermsOfServiceTitle, TermsOfServiceInfo::TextAsset, DocumentParent());
}

void AgreementWindow::ShowPrivacyPolicy(PavoButton&) {
  CommonTextWindow::Create(PrivacyPolicyTitle, PrivacyPolicyTextAsset, DocumentParent());
}

void AgreementWindow::OnClickOkButton(PavoButton&) {
  // The flag is never cleared, so a second click during the fade neither stores again nor starts
  // another close.
  if (_closing) return;
  _closing = true;
  GameData::SetIsConfirmedPrivacyPolicy(_agreePrivacyPolicy);
  GameData::SetIsConfirmedTermsOfService(_agreeTermsOfService);
  SaveAgreement();
  Shell::WindowFade::Close(*_canvasGroup, FadeSeconds, _onClickOk);
}

}  // namespace App::Agreements
