// What a number display writes its values through: integers and floats as text, grouped by
// threes or not.
#pragma once

#include <cstdint>

namespace Pavobox::UserInterfaces {

class IPavoNumber {
 public:
  virtual ~IPavoNumber() = default;
  virtual void SetLong(std::int64_t value) = 0;
  virtual void SetFloat(float value) = 0;
  virtual bool SeparateEach3Digits() const = 0;
  virtual void SetSeparateEach3Digits(bool separate) = 0;
};

}  // namespace Pavobox::UserInterfaces
