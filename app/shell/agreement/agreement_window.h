// The window that keeps the game closed until the player has accepted the terms of service
// and the privacy policy. OK is usable only while both boxes are ticked; it stores both
// confirmations, fades the window out and then calls back. The privacy box is stored at
// every change, the terms box only by OK. Each document opens in a text window above it.
//
// Template fields of "AgreementWindow" (all required refs): "_canvasGroup",
// "_checkPrivacyPolicy" and "_checkTermsOfService" (Toggle), "_okButton",
// "_termsOfServiceButton" and "_privacyPolicyButton" (PavoButton).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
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
  static constexpr const char* TermsOfServiceTitle = "Agreement";
  static constexpr const char* PrivacyPolicyTitle = "Privacy Policy";
  static constexpr const char* PrivacyPolicyTextAsset = "Text/privacy_policy";
  static constexpr float FadeSeconds = 0.3f;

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

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  void UpdateOkButton();
  Engine::Node* DocumentParent();

  Engine::Ref<Engine::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::Toggle> _checkPrivacyPolicy;
  Engine::Ref<Engine::Toggle> _checkTermsOfService;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _okButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _termsOfServiceButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _privacyPolicyButton;
  Engine::UiEvent<> _onClickOk;
  bool _agreePrivacyPolicy = false;
  bool _agreeTermsOfService = false;
  bool _closing = false;
};

}  // namespace App::Agreements
