// The title's interface: the tap area that starts the game, the pulsing "TAP TO START" sign,
// the agreement gate (the tap area stays off until both documents are accepted) and the
// settings button.
//
// Template fields of "TitleSceneUiController" (required refs): "_eventTrigger" (the tap
// area), "_tapToStart" (the sign: any graphic, usually its label), "_uiRoot" (where windows open), "_settingButton"
// (PavoButton); "_debugButton" (Button) is optional and unused.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "kit/button/pavo_button.h"

namespace App::Agreements {
class AgreementWindow;
}

namespace App::TitleScene::Controllers {

class TitleSceneUiController final : public Engine::Component {
 public:
  void Enable();
  void Disable();
  bool IsEnabled() const;
  void OnConfirmAgreements();
  Engine::Routine FadeImage();
  void ShowSetting(Pavobox::UserInterfaces::PavoButton& button);

  Engine::EventTrigger& TapArea() const { return *_eventTrigger; }
  // The agreement window while it is open.
  Agreements::AgreementWindow* Window() const { return _window.Get(); }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  void StartPulse();

  Engine::Ref<Engine::EventTrigger> _eventTrigger;
  Engine::Ref<Engine::Graphic> _tapToStart;
  Engine::Ref<Engine::SceneObject> _uiRoot;
  Engine::Ref<Engine::Button> _debugButton;
  Engine::Ref<Pavobox::UserInterfaces::PavoButton> _settingButton;
  Engine::Ref<Agreements::AgreementWindow> _window;
};

}  // namespace App::TitleScene::Controllers
