/*
 * Checks the text that NumberFormat::Format gives for worked integers and floats, and the error it
 * throws for a format it does not accept. Two tables drive the value tests: a row carries a value,
 * a format, a culture and the expected text, and one test body formats the row and compares
 * exactly. Rows point at the two culture constants at the top, which have static storage and so
 * outlive the tests. The error test loops over its own small list instead.
 */
#include "kit/numbers/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Pavobox::UserInterfaces {
namespace {

const NumberCulture Invariant = NumberCulture::Invariant();
// The group separator comes first and the decimal separator second: 1234567 becomes "1.234.567" in
// N0 and 3.14 becomes "3,1" in G2.
const NumberCulture German{".", ","};

struct IntegerCase {
  const char* name;
  std::int64_t value;
  const char* format;
  const NumberCulture* culture;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntegerCase; failures then show the row's name instead of its raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class IntegerFormats : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFormats, WriteTheWorkedValue) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(NumberFormat::Format(c.value, c.format, *c.culture), c.text);
}

// The lowest 64-bit value has a magnitude of 9223372036854775808, one more than the type's highest
// value, so negating it in 64 signed bits would overflow. 999 and 1000 sit on either side of the
// first group separator.
INSTANTIATE_TEST_SUITE_P(Worked, IntegerFormats,
                         ::testing::Values(IntegerCase{"N0_Million", 1234567, "N0", &Invariant, "1,234,567"},
                                           IntegerCase{"N0_ThreeDigits", 999, "N0", &Invariant, "999"},
                                           IntegerCase{"N0_FourDigits", 1000, "N0", &Invariant, "1,000"},
                                           IntegerCase{"N0_Negative", -1234567, "N0", &Invariant, "-1,234,567"},
                                           IntegerCase{"N0_Zero", 0, "N0", &Invariant, "0"},
                                           IntegerCase{"N0_GermanGroups", 1234567, "N0", &German, "1.234.567"},
                                           IntegerCase{"N0_Lowest", std::numeric_limits<std::int64_t>::min(), "N0",
                                                       &Invariant, "-9,223,372,036,854,775,808"},
                                           IntegerCase{"G0_Ungrouped", 1234567, "G0", &Invariant, "1234567"},
                                           IntegerCase{"G0_Negative", -42, "G0", &German, "-42"},
                                           IntegerCase{"G0_Lowest", std::numeric_limits<std::int64_t>::min(), "G0",
                                                       &Invariant, "-9223372036854775808"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
  const char* name;
  float value;
  const char* format;
  const NumberCulture* culture;
  const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

class FloatFormats : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormats, WriteTheWorkedValue) {
  const FloatCase& c = GetParam();
  EXPECT_EQ(NumberFormat::Format(c.value, c.format, *c.culture), c.text);
}

// N2 keeps two decimals and drops the minus when rounding leaves zero, so -0.001 gives "0.00". G2
// keeps two significant digits without trailing zeros and turns scientific once the rounded
// exponent reaches 2 or falls to -5: 99.9 rounds to 100 and gives "1E+02", while 0.00012 (exponent
// -4) stays plain.
INSTANTIATE_TEST_SUITE_P(
    Worked, FloatFormats,
    ::testing::Values(
        FloatCase{"N2_Grouped", 1234567.5f, "N2", &Invariant, "1,234,567.50"},
        FloatCase{"N2_RoundsUp", 3.146f, "N2", &Invariant, "3.15"},
        FloatCase{"N2_Small", 0.5f, "N2", &Invariant, "0.50"},
        FloatCase{"N2_Negative", -1234.5f, "N2", &Invariant, "-1,234.50"},
        FloatCase{"N2_NegativeRoundsToZero", -0.001f, "N2", &Invariant, "0.00"},
        FloatCase{"N2_German", 1234.25f, "N2", &German, "1.234,25"}, FloatCase{"G2_Pi", 3.14f, "G2", &Invariant, "3.1"},
        FloatCase{"G2_Half", 0.5f, "G2", &Invariant, "0.5"},
        FloatCase{"G2_TwelvePointThree", 12.34f, "G2", &Invariant, "12"},
        FloatCase{"G2_HundredsAreScientific", 123.4f, "G2", &Invariant, "1.2E+02"},
        FloatCase{"G2_RoundingRaisesTheExponent", 99.9f, "G2", &Invariant, "1E+02"},
        FloatCase{"G2_SmallestPlain", 0.00012f, "G2", &Invariant, "0.00012"},
        FloatCase{"G2_TooSmallIsScientific", 0.000012f, "G2", &Invariant, "1.2E-05"},
        FloatCase{"G2_Ten", 10.0f, "G2", &Invariant, "10"}, FloatCase{"G2_Whole", 2.0f, "G2", &Invariant, "2"},
        FloatCase{"G2_Negative", -0.25f, "G2", &Invariant, "-0.25"}, FloatCase{"G2_Zero", 0.0f, "G2", &Invariant, "0"},
        FloatCase{"G2_GermanDecimal", 3.14f, "G2", &German, "3,1"},
        FloatCase{"G2_GermanMantissa", 123.4f, "G2", &German, "1,2E+02"},
        FloatCase{"N2_NotANumber", std::numeric_limits<float>::quiet_NaN(), "N2", &Invariant, "NaN"},
        FloatCase{"G2_NegativeInfinity", -std::numeric_limits<float>::infinity(), "G2", &Invariant, "-Infinity"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberFormatTest, AFormatTheKitDoesNotKnowIsAnErrorNamingIt) {
  struct Case {
    std::string format;
    bool integer;
  };
  // Formats are tied to the value's type and to letter case: N2 fails for an integer, G0 for a
  // float, and n2 for a float although N2 works.
  const Case cases[] = {{"X3", true}, {"N2", true}, {"", true}, {"G0", false}, {"n2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    try {
      if (c.integer) {
        NumberFormat::Format(std::int64_t{5}, c.format, Invariant);
      } else {
        NumberFormat::Format(5.0f, c.format, Invariant);
      }
      // Reached only when Format returned normally; an exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("unknown number format \"" + c.format + "\""), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
