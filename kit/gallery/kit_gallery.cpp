/*
 * Runs two separate flows in one component. On a timer, Start takes the first step and Update
 * takes another whenever the clock reaches _nextStepAt, with _step choosing the targets. On a
 * click, the listener added in Awake leads to ShowDialog and from there to Choose, which shows the
 * answer. Linked objects are tested before use, so a scene may leave some of them out.
 */
#include "kit/gallery/kit_gallery.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/ui/rect_node.h"
#include "kit/fader/screen_fader.h"

namespace Pavobox::Gallery {

REGISTER_COMPONENT(KitGallery, "KitGallery");

namespace {
// The dialog's two buttons, also named in the line that shows the choice.
constexpr const char* PositiveText = "Keep";
constexpr const char* NegativeText = "Drop";
}  // namespace

void KitGallery::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_groupedNumber", _groupedNumber);
  reader.Read("_plainNumber", _plainNumber);
  // An empty list is refused here because NextStep takes the step modulo the list's size, which
  // would divide by zero. A field left out keeps its non-empty default.
  if (reader.Read("_numberTargets", _numberTargets) && _numberTargets.empty()) {
    reader.Fail("_numberTargets", "must name at least one number");
  }
  reader.Read("_gauge", _gauge);
  if (reader.Read("_gaugeRatios", _gaugeRatios) && _gaugeRatios.empty()) {
    reader.Fail("_gaugeRatios", "must name at least one ratio");
  }
  reader.Read("_ratioGrouped", _ratioGrouped);
  reader.Read("_ratioPlain", _ratioPlain);
  // Written as a negated comparison so that a NaN is refused as well as 0 and negative values.
  if (reader.Read("_stepSeconds", _stepSeconds) && !(_stepSeconds > 0.0f)) {
    reader.Fail("_stepSeconds", "must be above 0");
  }
  reader.Read("_dialogButton", _dialogButton);
  reader.Read("_dialogTemplate", _dialogTemplate);
  reader.Read("_dialogParent", _dialogParent);
  reader.Read("_dialogResult", _dialogResult);
}

void KitGallery::Awake() {
  if (UserInterfaces::PavoButton* button = _dialogButton.Get()) {
    button->OnClick().AddListener([this](UserInterfaces::PavoButton&) { ShowDialog(); });
  }
}

void KitGallery::Start() {
  // Every scene starts under the folded fader and clears it once its content is ready.
  if (UserInterfaces::ScreenFader::Exists()) Engine::StartRoutine(*this, UserInterfaces::ScreenFader::FadeIn());
  // Gives the displays their first targets at once and sets the first deadline.
  NextStep();
}

void KitGallery::Update() {
  if (Engine::Time::Now() >= _nextStepAt) NextStep();
  if (UserInterfaces::GaugeBar* gauge = _gauge.Get()) {
    // Either text may be missing; the loop passes over a null one and still writes the other.
    for (UserInterfaces::PavoNumberText* text : {_ratioGrouped.Get(), _ratioPlain.Get()}) {
      if (text) text->SetFloat(gauge->CurrentRatio());
    }
  }
}

void KitGallery::NextStep() {
  // Each list wraps at its own length, so they need not match. With the defaults, step 5 takes
  // index 1 of both: 250 and 0.55.
  const auto at = [this](const auto& list) { return list[static_cast<std::size_t>(_step) % list.size()]; };
  for (UserInterfaces::PavoNumber* number : {_groupedNumber.Get(), _plainNumber.Get()}) {
    if (number) number->SetNumber(at(_numberTargets));
  }
  if (UserInterfaces::GaugeBar* gauge = _gauge.Get()) {
    gauge->SetRatio(at(_gaugeRatios));
    // Steps 0 and 1 give blend 0, steps 2 and 3 give 1, and step 4 starts again at 0.
    gauge->SetBlendRatio(_step % 4 >= 2 ? 1.0f : 0.0f);
  }
  ++_step;
  // Counted from now, not from the missed deadline: with steps of 2.5 s, a 6 s frame causes one
  // step and the next is due 2.5 s later, with no burst to catch up.
  _nextStepAt = Engine::Time::Now() + _stepSeconds;
}

}  // namespace Pavobox::Gallery

namespace Pavobox::Gallery {

void KitGallery::ShowDialog() {
  // One dialog at a time: further clicks do nothing while the last one is still there, as does a
  // click with no template set.
  if (_dialog || !_dialogTemplate.IsSet()) return;
  Engine::SceneObject* parent = _dialogParent.Get();
  UserInterfaces::PavoDialog* dialog = &Engine::Templates::Instantiate<UserInterfaces::PavoDialog>(
      _dialogTemplate, parent ? &parent->GetNode() : nullptr);
  _dialog = dialog;
  dialog->SetTitle("Keep this run?");
  dialog->SetPositiveText(PositiveText);
  dialog->SetNegativeText(NegativeText);
  // The message is built in code as an object of its own, then handed to the dialog as its content
  // before Show.
  Engine::SceneObject& message = Engine::World::Create("Message");
  Engine::RectNode& rect = message.AddComponent<Engine::RectNode>();
  rect.SetSizeDelta({800, 200});
  Engine::Text& text = message.AddComponent<Engine::Text>();
  text.SetText("Keep or drop it, or tap outside the panel to cancel.");
  text.SetFontSize(46);
  text.SetAlignment(Engine::TextAnchor::MiddleCenter);
  text.SetColor({0.2f, 0.22f, 0.3f, 1.0f});
  dialog->AddContentView(message);
  // Added to this new dialog's own event, so each opening has one listener and a choice is
  // reported once.
  dialog->OnSelected().AddListener([this](UserInterfaces::PavoDialog::Result result) { Choose(result); });
  dialog->Show();
}

void KitGallery::Choose(UserInterfaces::PavoDialog::Result result) {
  using Result = UserInterfaces::PavoDialog::Result;
  // Any result other than the two buttons reads as a cancel. Positive gives "You chose Keep." and
  // then closes the dialog below.
  const std::string said = result == Result::Positive   ? std::string("You chose ") + PositiveText + "."
                           : result == Result::Negative ? std::string("You chose ") + NegativeText + "."
                                                        : std::string("Cancelled: you tapped outside.");
  if (Engine::Text* label = _dialogResult.Get()) label->SetText(said);
  // The buttons leave the dialog open: the listener closes it (a cancel closes by itself).
  if (UserInterfaces::PavoDialog* dialog = _dialog.Get(); dialog && result != Result::Canceled) dialog->Close();
}

}  // namespace Pavobox::Gallery
