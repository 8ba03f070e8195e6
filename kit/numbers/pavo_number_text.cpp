/*
 * Picks a format from the value's type and the grouping flag, formats the value and writes it to
 * the label at once, without waiting for a frame. Both setters end in Show, which logs a warning
 * when there is no label.
 */
#include "kit/numbers/pavo_number_text.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "kit/numbers/number_format.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(PavoNumberText, "PavoNumberText");

void PavoNumberText::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_number", _number);
  reader.Read("_thousandSeparator", _thousandSeparator);
}

void PavoNumberText::Awake() {
  if (!_number) _number = GetComponent<Engine::Text>();
}

void PavoNumberText::SetLong(std::int64_t value) {
  Show(NumberFormat::Format(value, _thousandSeparator ? "N0" : "G0"));
}

void PavoNumberText::SetFloat(float value) { Show(NumberFormat::Format(value, _thousandSeparator ? "N2" : "G2")); }

void PavoNumberText::Show(std::string text) {
  if (Engine::Text* label = _number.Get()) {
    label->SetText(std::move(text));
  } else {
    // text is moved from only in the other branch, so it still holds the formatted number here.
    Engine::Log::Warningf("PavoNumberText on '{}' has no label to show \"{}\"", Owner().Name(), text);
  }
}

}  // namespace Pavobox::UserInterfaces
