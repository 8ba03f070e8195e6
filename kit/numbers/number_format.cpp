/*
 * Both Format overloads check the format name, turn the value into plain digits with fmt and then
 * put in the culture's separators. The digits are made from the magnitude and Signed adds the
 * minus last, so grouping and rounding never have to deal with a sign. Floats go on to one helper
 * for each format, after NaN and the infinities are dealt with.
 */
#include "kit/numbers/number_format.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace Pavobox::UserInterfaces {
namespace {

// Decimal digits with the group separator between threes, counted from the right.
std::string Grouped(std::string_view digits, const std::string& separator) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5. The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string Signed(bool negative, std::string text) { return negative ? "-" + text : text; }

std::string FixedTwoDecimals(double value, const NumberCulture& culture) {
  // Correctly rounded from the exact binary value, as the digits are printed.
  std::string text = fmt::format("{:.2f}", std::fabs(value));
  const std::size_t point = text.find('.');
  // Judged on the rounded text: -0.004 prints as "0.00" and so loses its minus.
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  return Signed(value < 0.0 && !zero, Grouped(std::string_view(text).substr(0, point), culture.GroupSeparator) +
                                          culture.DecimalSeparator + text.substr(point + 1));
}

std::string TwoSignificantDigits(double value, const NumberCulture& culture) {
  if (value == 0.0) return "0";
  // d.de+XX, rounded to two significant digits: the exponent is the one after rounding.
  const std::string sci = fmt::format("{:.1e}", std::fabs(value));
  const char first = sci[0], second = sci[2];
  // From "1.2e+02" the digits are at 0 and 2, and the text from 4 on, "+02", is the exponent.
  const int exponent = std::stoi(sci.substr(4));
  std::string mantissa(1, first);
  if (exponent >= -4 && exponent <= 1) {
    std::string text;
    if (exponent == 1) {
      // Both digits stand before the decimal point, so a zero is kept: 10 gives "10".
      text = {first, second};
    } else if (exponent == 0) {
      text = second == '0' ? std::string(1, first) : std::string{first} + culture.DecimalSeparator + second;
    } else {
      // 0.0123 prints as "1.2e-02", so one zero follows the separator and the result is "0.012".
      text = "0" + culture.DecimalSeparator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + first;
      if (second != '0') text += second;
    }
    return Signed(value < 0.0, text);
  }
  if (second != '0') mantissa += culture.DecimalSeparator + std::string(1, second);
  return Signed(value < 0.0, fmt::format("{}E{}{:02d}", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent)));
}

// Never returns, which is why the integer Format can end in a call to it.
[[noreturn]] void Unknown(std::string_view format, const char* kind, const char* known) {
  throw std::invalid_argument(
      fmt::format("unknown number format \"{}\" for {}: the kit knows {}", format, kind, known));
}

}  // namespace

std::string NumberFormat::Format(std::int64_t value, std::string_view format, const NumberCulture& culture) {
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
  const std::string digits = fmt::format("{}", magnitude);
  if (format == "N0") return Signed(value < 0, Grouped(digits, culture.GroupSeparator));
  if (format == "G0") return Signed(value < 0, digits);
  Unknown(format, "integers", "\"N0\" and \"G0\"");
}

std::string NumberFormat::Format(float value, std::string_view format, const NumberCulture& culture) {
  // Checked ahead of the special values, so a wrong name is an error even for NaN.
  if (format != "N2" && format != "G2") Unknown(format, "floats", "\"N2\" and \"G2\"");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0.0f ? "-Infinity" : "Infinity";
  return format == "N2" ? FixedTwoDecimals(value, culture) : TwoSignificantDigits(value, culture);
}

}  // namespace Pavobox::UserInterfaces
