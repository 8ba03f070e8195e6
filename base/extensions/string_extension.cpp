/*
 * Trims and parses a text as an int, falling back to the caller's default on failure.
 */
#include "base/extensions/string_extension.h"

#include <charconv>

namespace Pavobase::Extensions::StringExtension {

int ToInt(std::string_view self, int defaultValue) {
  constexpr std::string_view Whitespace = " \t\n\v\f\r";
  const auto first = self.find_first_not_of(Whitespace);
  if (first == std::string_view::npos) return defaultValue;
  std::string_view text = self.substr(first, self.find_last_not_of(Whitespace) - first + 1);
  // from_chars takes a leading minus but not a plus.
  if (text.front() == '+') {
    text.remove_prefix(1);
    // Without the minus test, "+-5" would lose its plus and parse as -5.
    if (text.empty() || text.front() == '-') return defaultValue;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so "12a" yields 12 with end short of the text.
  if (error != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

}  // namespace Pavobase::Extensions::StringExtension
