// The settings window over the title: the sound switch (a 0..1 slider; below 1 is off) mutes
// or unmutes every sound and is stored at once; the vibration row stays hidden; three buttons
// open the contact page in the browser and the two documents in text windows above it. When
// no browser could open the contact page, a line on the panel says so, with the address. A
// tap on the area around the panel closes it.
//
// Template fields of "SettingController" (all required refs): "_canvasGroup", "_vibration"
// (the vibration row's object), "_vibrationSwitch" and "_soundSwitch" (Slider),
// "_outsideArea" (EventTrigger around the panel), "_contactButton", "_privacyPolicyButton"
// and "_agreementButton" (PavoButton), "_notice" (Text, hidden until needed).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "kit/button/pavo_button.h"

namespace App::Settings {

class SettingController final : public Engine::Component {
 public:
  static constexpr const char* Template = "Prefabs/UI/SettingScreen";
  static constexpr const char* AgreementTextAsset = "Text/agreement_appstore";
  static constexpr float FadeSeconds = 0.2f;

  // What the panel says when no browser could open an address.
  static std::string NoBrowserNotice(std::string_view address);

  // Spawns the window under parent; onClose (if any) runs after it has closed.
  static SettingController& Create(std::function<void()> onClose, Engine::Node* parent);

  void OnClickOutside(const Engine::PointerEventData& data);
  void OnSoundSettingChanged(float value);
  void OnVibrationSettingChanged(float value);
  void OpenContactUrl(Pavobox::UserInterfaces::PavoButton& button);
  void OpenPrivacyPolicyUrl(Pavobox::UserInterfaces::PavoButton& button);
  void OpenAgreementUrl(Pavobox::UserInterfaces::PavoButton& button);

  Engine::UiEvent<>& OnClose() { return _onCloseEvent; }
  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Engine::UiEvent<> _onCloseEvent;
  Engine::Ref<Engine::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::SceneObject> _vibration;
  Engine::Ref<Engine::Slider> _vibrationSwitch;
  Engine::Ref<Engine::Slider> _soundSwitch;
  Engine::Ref<Engine::EventTrigger> _outsideArea;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _contactButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _privacyPolicyButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _agreementButton;
  Engine::Ref<Engine::Text> _notice;
  std::shared_ptr<const Engine::UrlOpener::Opening> _contactOpening;
  bool _closing = false;
};

}  // namespace App::Settings
