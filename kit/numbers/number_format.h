// Numbers as text in the kit's four formats:
//   "N0"  integer, digits grouped by threes: 1234567 -> 1,234,567
//   "G0"  integer, all digits ungrouped:     -1234567 -> -1234567
//   "N2"  grouped integer part, the decimal separator and exactly two decimals, rounded
//   "G2"  two significant digits: plain for decimal exponents -4 to 1 without trailing zeros
//         (3.14 -> 3.1, 12.34 -> 12), otherwise scientific (123.4 -> 1.2E+02, 99.9 -> 1E+02)
// Integers take "N0" and "G0", floats "N2" and "G2"; any other name is an error naming it.
// A value that rounds to zero is written without a minus sign; a float that is not a number
// or infinite is written "NaN", "Infinity" or "-Infinity".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/numbers/number_culture.h"

namespace Pavobox::UserInterfaces {

class NumberFormat {
 public:
  // Throws std::invalid_argument naming a format that is not one for integers.
  static std::string Format(std::int64_t value, std::string_view format,
                            const NumberCulture& culture = NumberCulture::Current());
  // Throws std::invalid_argument naming a format that is not one for floats.
  static std::string Format(float value, std::string_view format,
                            const NumberCulture& culture = NumberCulture::Current());
};

}  // namespace Pavobox::UserInterfaces
