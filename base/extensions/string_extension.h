// Parsing of texts. Depends on the standard library.
#pragma once

#include <string_view>

namespace Pavobase::Extensions::StringExtension {

// self as a decimal int: optional surrounding white space, an optional + or - sign, digits
// only. Anything else (empty, letters, a fraction, out of int range) gives defaultValue.
int ToInt(std::string_view self, int defaultValue);

}  // namespace Pavobase::Extensions::StringExtension
