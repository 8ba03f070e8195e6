// The kit gallery's conductor ("KitGallery" scene): every few seconds it gives the number
// displays and the gauge a new target, and toggles the gauge's blend on every other step, so
// that each component is seen at work; each frame it writes the gauge's shown ratio in the
// two float formats. The components themselves are placed in the scene file.
//
// Template fields of "KitGallery" (defaults in brackets): "_groupedNumber", "_plainNumber"
// (PavoNumbers), "_numberTargets" [[1234567, 250, 98765, 1000]], "_gauge" (a GaugeBar),
// "_gaugeRatios" [[0.2, 0.55, 1, 0.1]], "_ratioGrouped", "_ratioPlain" (PavoNumberTexts),
// "_stepSeconds" [2.5] (above 0).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kit/gauge/gauge_bar.h"
#include "kit/numbers/pavo_number.h"
#include "kit/numbers/pavo_number_text.h"

namespace Pavobox::Gallery {

class KitGallery final : public Engine::Component {
 public:
  // Steps taken so far.
  int Step() const { return _step; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void NextStep();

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
};

}  // namespace Pavobox::Gallery
