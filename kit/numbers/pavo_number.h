// A counter display: shows a 64-bit number through a PavoNumberText and, when the number
// changes, counts the shown value towards it frame by frame, an eighth of the remaining
// distance at a time and one by one at the end (0 to 1000 shows 125, 234, 329, 412, ... and
// lands on the 48th frame), kept within Min..Max. The label is written only on frames in
// which there is something to show.
//
// Template fields of "PavoNumber" (defaults in brackets): "_digits" (the PavoNumberText,
// {"ref": path}; the one on the same object when left out), "_number" [0],
// "_enableEasing" [true], "_min" [0], "_max" [999999999] (not below "_min"),
// "_minimumThreshold" [8]: remaining differences below it are counted one per frame.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kit/numbers/pavo_number_text.h"

namespace Pavobox::UserInterfaces {

class PavoNumber final : public Engine::Component {
 public:
  std::int64_t Number() const { return _number; }
  // The display follows in the next frames.
  void SetNumber(std::int64_t number) { _number = number; }
  std::int64_t CurrentNumber() const { return _currentNumber; }
  bool SeparateEach3Digits() const;
  void SetSeparateEach3Digits(bool separate);

  bool EnableEasing = true;
  std::int64_t Min = 0;
  std::int64_t Max = 999999999;
  std::int64_t MinimumThreshold = 8;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The next value shown on the way to the number.
  std::int64_t Easing() const;
  void Show(std::int64_t value);

  Engine::Ref<PavoNumberText> _digits;
  std::int64_t _number = 0;
  std::int64_t _currentNumber = 0;
};

}  // namespace Pavobox::UserInterfaces
