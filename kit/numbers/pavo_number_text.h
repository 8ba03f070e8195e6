// Writes numbers into a text label: integers as "N0" (grouped) or "G0", floats as "N2" or
// "G2" (number_format.h), with the current culture's separators. Changing the grouping
// shows at the next value written.
//
// Template fields of "PavoNumberText": "_number" (the Text, {"ref": path}; the label on the
// same object when left out), "_thousandSeparator" [false].
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "kit/numbers/ipavo_number.h"

namespace Pavobox::UserInterfaces {

class PavoNumberText final : public Engine::Component, public IPavoNumber {
 public:
  void SetLong(std::int64_t value) override;
  void SetFloat(float value) override;
  bool SeparateEach3Digits() const override { return _thousandSeparator; }
  void SetSeparateEach3Digits(bool separate) override { _thousandSeparator = separate; }

  Engine::Text* Label() const { return _number.Get(); }
  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  void Show(std::string text);

  Engine::Ref<Engine::Text> _number;
  bool _thousandSeparator = false;
};

}  // namespace Pavobox::UserInterfaces
