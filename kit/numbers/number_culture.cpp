/*
 * One culture is shared by the whole program, read from the system locale on first use and
 * replaced by SetCurrent.
 */
#include "kit/numbers/number_culture.h"

#include <locale>
#include <stdexcept>

namespace Pavobox::UserInterfaces {
namespace {

NumberCulture& Chosen() {
  static NumberCulture culture = NumberCulture::FromSystem();
  return culture;
}

}  // namespace

NumberCulture NumberCulture::FromSystem() {
  NumberCulture culture;
  try {
    // Throws for a locale that is not installed, before any separator is changed, so the defaults
    // stand.
    const std::locale system("");
    const auto& punct = std::use_facet<std::numpunct<char>>(system);
    culture.DecimalSeparator = std::string(1, punct.decimal_point());
    if (!punct.grouping().empty() && punct.thousands_sep() != '\0') {
      culture.GroupSeparator = std::string(1, punct.thousands_sep());
    }
  } catch (const std::runtime_error&) {
    // The environment names a locale this machine does not have.
  }
  return culture;
}

const NumberCulture& NumberCulture::Current() { return Chosen(); }

// Assigns in place, so references already handed out by Current see the new separators.
void NumberCulture::SetCurrent(NumberCulture culture) { Chosen() = std::move(culture); }

}  // namespace Pavobox::UserInterfaces
