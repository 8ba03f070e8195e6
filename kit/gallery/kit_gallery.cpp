#include "kit/gallery/kit_gallery.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace Pavobox::Gallery {

REGISTER_COMPONENT(KitGallery, "KitGallery");

void KitGallery::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_groupedNumber", _groupedNumber);
  reader.Read("_plainNumber", _plainNumber);
  if (reader.Read("_numberTargets", _numberTargets) && _numberTargets.empty()) {
    reader.Fail("_numberTargets", "must name at least one number");
  }
  reader.Read("_gauge", _gauge);
  if (reader.Read("_gaugeRatios", _gaugeRatios) && _gaugeRatios.empty()) {
    reader.Fail("_gaugeRatios", "must name at least one ratio");
  }
  reader.Read("_ratioGrouped", _ratioGrouped);
  reader.Read("_ratioPlain", _ratioPlain);
  if (reader.Read("_stepSeconds", _stepSeconds) && !(_stepSeconds > 0.0f)) {
    reader.Fail("_stepSeconds", "must be above 0");
  }
}

void KitGallery::Start() {
  // Every scene starts under the folded fader and clears it once its content is ready.
  if (UserInterfaces::ScreenFader::Exists()) Engine::StartRoutine(*this, UserInterfaces::ScreenFader::FadeIn());
  NextStep();
}

void KitGallery::Update() {
  if (Engine::Time::Now() >= _nextStepAt) NextStep();
  if (UserInterfaces::GaugeBar* gauge = _gauge.Get()) {
    for (UserInterfaces::PavoNumberText* text : {_ratioGrouped.Get(), _ratioPlain.Get()}) {
      if (text) text->SetFloat(gauge->CurrentRatio());
    }
  }
}

void KitGallery::NextStep() {
  const auto at = [this](const auto& list) { return list[static_cast<std::size_t>(_step) % list.size()]; };
  for (UserInterfaces::PavoNumber* number : {_groupedNumber.Get(), _plainNumber.Get()}) {
    if (number) number->SetNumber(at(_numberTargets));
  }
  if (UserInterfaces::GaugeBar* gauge = _gauge.Get()) {
    gauge->SetRatio(at(_gaugeRatios));
    gauge->SetBlendRatio(_step % 4 >= 2 ? 1.0f : 0.0f);
  }
  ++_step;
  _nextStepAt = Engine::Time::Now() + _stepSeconds;
}

}  // namespace Pavobox::Gallery
