/*
 * Moves a shown value towards a target once per frame and hands it to the text component to write.
 * SetNumber changes just the target; Update compares it with _currentNumber, takes the next value
 * from Easing or jumps, stores it and shows it. Without a text component the values still advance
 * but nothing is written.
 */
#include "kit/numbers/pavo_number.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(PavoNumber, "PavoNumber");

void PavoNumber::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_digits", _digits);
  reader.Read("_number", _number);
  reader.Read("_enableEasing", EnableEasing);
  reader.Read("_min", Min);
  reader.Read("_max", Max);
  reader.Read("_minimumThreshold", MinimumThreshold);
  if (Max < Min) reader.Fail("_max", "must not be below \"_min\"");
  if (MinimumThreshold < 0) reader.Fail("_minimumThreshold", "must not be negative");
}

void PavoNumber::Awake() {
  if (!_digits) _digits = GetComponent<PavoNumberText>();
}

bool PavoNumber::SeparateEach3Digits() const { return _digits && _digits->SeparateEach3Digits(); }

void PavoNumber::SetSeparateEach3Digits(bool separate) {
  if (PavoNumberText* digits = _digits.Get()) digits->SetSeparateEach3Digits(separate);
}

// Update skips equal values, so a starting 0 would stay unwritten without this. _currentNumber is
// left at 0, so another starting number is then counted up from there.
void PavoNumber::Start() { Show(_number); }

void PavoNumber::Update() {
  if (_currentNumber == _number) return;
  const std::int64_t next = EnableEasing ? Easing() : _number;
  _currentNumber = next;
  Show(next);
}

std::int64_t PavoNumber::Easing() const {
  // 128-bit, so the distance between any two 64-bit numbers has a value.
  const __int128 d = static_cast<__int128>(_number) - _currentNumber;
  const __int128 distance = d < 0 ? -d : d;
  const int sign = d < 0 ? -1 : (d > 0 ? 1 : 0);
  // At least 1: a threshold below 8 would otherwise stall the count short of the number.
  const __int128 step = distance >= MinimumThreshold ? std::max<__int128>(distance / 8, 1) : 1;
  // Clamped in 128 bits before narrowing, so the result fits the cast. From 1234 to 0 the step is
  // 1234 / 8 = 154 with sign -1, giving 1080.
  const __int128 next = std::max<__int128>(std::min<__int128>(_currentNumber + sign * step, Max), Min);
  return static_cast<std::int64_t>(next);
}

void PavoNumber::Show(std::int64_t value) {
  if (PavoNumberText* digits = _digits.Get()) digits->SetLong(value);
}

}  // namespace Pavobox::UserInterfaces
