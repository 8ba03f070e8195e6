// The window that keeps the game closed until the player has accepted the terms of service
// and the privacy policy. OK is usable only while both boxes are ticked; it stores both
// confirmations, fades the window out and then calls back. The privacy box is stored at
// every change, the terms box only by OK. Each document opens in a text window above it.
// A tap on OK while it is disabled says under it what is missing and shakes each
// box still clear, so the player is never left with a button that silently does nothing.
//
// Template fields of "AgreementWindow" (all required refs): "_canvasGroup",
// "_checkPrivacyPolicy" and "_checkTermsOfService" (Toggle), "_okButton",
// "_termsOfServiceButton" and "_privacyPolicyButton" (PavoButton), "_okButtonTaps" (an
// EventTrigger on the OK button's object), "_missingHint" (Text).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "kit/button/pavo_button.h"

namespace App::Agreements {

class TermsOfServiceInfo {
 public:
  static constexpr const char* TextAsset = "Text/agreement_appstore";
};

class AgreementWindow final : public Engine::Component {
 public:
  static constexpr const char* Template = "Prefabs/UI/Agreement";
  static constexpr const char* TermsOfServiceTitle = "Terms of Service";
  static constexpr const char* PrivacyPolicyTitle = "Privacy Policy";
  static constexpr const char* PrivacyPolicyTextAsset = "Text/privacy_policy";
  static constexpr float FadeSeconds = 0.3f;
  static constexpr float ShakeSeconds = 0.45f;
  static constexpr float ShakeDistance = 28.0f;  // canvas units, at the start of the shake
  static constexpr const char* HintBoth = "Tick both boxes to continue.";
  static constexpr const char* HintBothMissing = "Tick both boxes above to play.";
  static constexpr const char* HintTermsMissing = "Tick the Terms of Service box to play.";
  static constexpr const char* HintPrivacyMissing = "Tick the Privacy Policy box to play.";

  // Spawns the window, invisible until Show, under parent; onClick runs after OK has faded it out.
  static AgreementWindow& Create(Engine::Node* parent, std::function<void()> onClick);
  static bool IsUserConfirmAll();

  void Initialize(std::function<void()> action);
  void Show();

  void ShowTermsOfService(Pavobox::UserInterfaces::PavoButton& button);
  void ShowPrivacyPolicy(Pavobox::UserInterfaces::PavoButton& button);
  void OnCheckTermOfService(bool isChecked);
  void OnCheckPrivacyPolicy(bool isChecked);
  void OnClickOkButton(Pavobox::UserInterfaces::PavoButton& button);
  // A tap on OK while it is disabled: says what is missing and shakes the clear boxes.
  void OnTapDisabledOk();

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  void UpdateOkButton();
  void UpdateHint();
  Engine::Node* DocumentParent();
  void Shake(Engine::Toggle& box, Engine::TweenHandle& shake);

  Engine::Ref<Engine::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::Toggle> _checkPrivacyPolicy;
  Engine::Ref<Engine::Toggle> _checkTermsOfService;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _okButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _termsOfServiceButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _privacyPolicyButton;
  Engine::Ref<Engine::EventTrigger> _okButtonTaps;
  Engine::Ref<Engine::Text> _missingHint;
  Engine::TweenHandle _termsShake;
  Engine::TweenHandle _privacyShake;
  Engine::UiEvent<> _onClickOk;
  bool _agreePrivacyPolicy = false;
  bool _agreeTermsOfService = false;
  bool _closing = false;
};

}  // namespace App::Agreements
