// The separators numbers are written with: the group separator between threes of digits and
// the decimal separator. The kit follows the device's locale unless a culture is chosen.
#pragma once

#include <string>

namespace Pavobox::UserInterfaces {

struct NumberCulture {
  std::string GroupSeparator = ",";
  std::string DecimalSeparator = ".";

  // Comma groups and a point for decimals, whatever the device says.
  static NumberCulture Invariant() { return {}; }
  // The separators of the device's locale (the environment's LANG and LC_* settings); the
  // invariant ones when that locale is not installed or groups no digits.
  static NumberCulture FromSystem();
  // The culture the kit formats with: the system's until one is set.
  static const NumberCulture& Current();
  static void SetCurrent(NumberCulture culture);
};

}  // namespace Pavobox::UserInterfaces
