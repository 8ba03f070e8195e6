// The kit gallery's conductor ("KitGallery" scene): every few seconds it gives the number
// displays and the gauge a new target, and toggles the gauge's blend on every other step, so
// that each component is seen at work; each frame it writes the gauge's shown ratio in the
// two float formats; its dialog button opens a PavoDialog and shows the choice. The
// components themselves are placed in the scene file.
//
// Template fields of "KitGallery" (defaults in brackets): "_groupedNumber", "_plainNumber"
// (PavoNumbers), "_numberTargets" [[1234567, 250, 98765, 1000]], "_gauge" (a GaugeBar),
// "_gaugeRatios" [[0.2, 0.55, 1, 0.1]], "_ratioGrouped", "_ratioPlain" (PavoNumberTexts),
// "_stepSeconds" [2.5] (above 0), "_dialogButton" (a PavoButton), "_dialogTemplate" (a
// template carrying a PavoDialog), "_dialogParent" (the object it opens under),
// "_dialogResult" (a Text for the choice).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "kit/button/pavo_button.h"
#include "kit/dialog/pavo_dialog.h"
#include "kit/gauge/gauge_bar.h"
#include "kit/numbers/pavo_number.h"
#include "kit/numbers/pavo_number_text.h"

namespace Pavobox::Gallery {

class KitGallery final : public Engine::Component {
 public:
  // Steps taken so far.
  int Step() const { return _step; }
  // The dialog the button opened, while it is open.
  UserInterfaces::PavoDialog* OpenDialog() const { return _dialog.Get(); }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void NextStep();
  void ShowDialog();
  void Choose(UserInterfaces::PavoDialog::Result result);

  Engine::Ref<UserInterfaces::PavoNumber> _groupedNumber;
  Engine::Ref<UserInterfaces::PavoNumber> _plainNumber;
  std::vector<std::int64_t> _numberTargets{1234567, 250, 98765, 1000};
  Engine::Ref<UserInterfaces::GaugeBar> _gauge;
  std::vector<float> _gaugeRatios{0.2f, 0.55f, 1.0f, 0.1f};
  Engine::Ref<UserInterfaces::PavoNumberText> _ratioGrouped;
  Engine::Ref<UserInterfaces::PavoNumberText> _ratioPlain;
  float _stepSeconds = 2.5f;
  double _nextStepAt = 0.0;
  int _step = 0;
  Engine::Ref<UserInterfaces::PavoButton> _dialogButton;
  Engine::TemplateRef _dialogTemplate;
  Engine::Ref<Engine::SceneObject> _dialogParent;
  Engine::Ref<Engine::Text> _dialogResult;
  Engine::Ref<UserInterfaces::PavoDialog> _dialog;
};

}  // namespace Pavobox::Gallery
