/*
 * Runs the decoder and the well-formedness check over two tables of byte strings, so that the two
 * functions must agree. Well-formed text has to pass the check and come back unchanged; ill-formed
 * text has to fail it and come back with U+FFFD in place of each bad part.
 */
#include "base/csv/utf8_decoder.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Pavobase::Parsers::Csv {
namespace {

using namespace std::string_literals;

// A view into text, not a copy, so the string must outlive the span. The length comes from the
// string, which lets a zero byte count as data.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A macro rather than a constant, so that it joins with neighbouring string literals: "a" FFFD "b"
// is one literal of five bytes.
#define FFFD "\xEF\xBF\xBD"

struct NamedText {
  const char* name;
  std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of a
// dump of the struct's bytes.
void PrintTo(const NamedText& c, std::ostream* os) { *os << c.name; }

class WellFormedText : public testing::TestWithParam<NamedText> {};

TEST_P(WellFormedText, IsKeptAsItIs) {
  EXPECT_TRUE(IsWellFormedUtf8(BytesOf(GetParam().text)));
  EXPECT_EQ(DecodeUtf8(BytesOf(GetParam().text)), GetParam().text);
}

// The edge rows hold the first and last code point of each length, such as U+0080 and U+07FF for
// two bytes; the three-byte row adds U+D7FF and U+E000, the neighbours of the surrogates. The s
// suffix keeps the "b" after the zero byte, which a plain literal would lose on conversion to
// std::string.
INSTANTIATE_TEST_SUITE_P(
    Cases, WellFormedText,
    testing::Values(NamedText{"Empty", ""}, NamedText{"Ascii", "plain, text 0123456789 and more than eight"},
                    NamedText{"ZeroByte", "a\0b"s}, NamedText{"TwoByteEdges", "\xC2\x80\xDF\xBF"},
                    NamedText{"ThreeByteEdges", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
                    NamedText{"FourByteEdges", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}, NamedText{"Replacement", FFFD},
                    NamedText{"MixedWithLongAscii", "abcdefghij\xE6\x97\xA5klmnopqrst"}),
    Engine::Testing::CaseName{});

struct DecodeCase {
  const char* name;
  std::string input;
  std::string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class IllFormedText : public testing::TestWithParam<DecodeCase> {};

TEST_P(IllFormedText, GetsOneReplacementPerMaximalPart) {
  EXPECT_FALSE(IsWellFormedUtf8(BytesOf(GetParam().input)));
  EXPECT_EQ(DecodeUtf8(BytesOf(GetParam().input)), GetParam().expected);
}

// The number of replacements is the point of these rows. E0 80 80 gives three: 80 lies below the
// A0 that E0 requires, so the lead stands alone and each 80 is a stray byte. E6 97 before "A"
// gives one, as 97 is a valid second byte. Some literals are split because a hex escape takes in
// every hex digit after it: "\x97A" would be a single escape.
INSTANTIATE_TEST_SUITE_P(Cases, IllFormedText,
                         testing::Values(DecodeCase{"StrayContinuation", "\x80", FFFD},
                                         DecodeCase{"TwoStrayContinuations",
                                                    "a\x80\xBF"
                                                    "b",
                                                    "a" FFFD FFFD "b"},
                                         DecodeCase{"OverlongTwoBytes", "\xC0\x80\xC1\xBF", FFFD FFFD FFFD FFFD},
                                         DecodeCase{"OverlongThreeBytes", "\xE0\x80\x80", FFFD FFFD FFFD},
                                         DecodeCase{"Surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
                                         DecodeCase{"OverlongFourBytes", "\xF0\x80\x80\x80", FFFD FFFD FFFD FFFD},
                                         DecodeCase{"AboveMaximum", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
                                         DecodeCase{"LeadF5AndFF", "\xF5\xFF", FFFD FFFD},
                                         DecodeCase{"CutShortThenAscii",
                                                    "\xE6\x97"
                                                    "A",
                                                    FFFD "A"},
                                         DecodeCase{"CutShortFourThenAscii",
                                                    "\xF0\x9F\x98"
                                                    "A",
                                                    FFFD "A"},
                                         DecodeCase{"CutShortAtEnd", "abc\xF0\x9F", "abc" FFFD},
                                         DecodeCase{"LeadThenLead", "\xC3\xC3\xA9", FFFD "\xC3\xA9"},
                                         DecodeCase{"WellFormedAfterRepair",
                                                    "\xFF"
                                                    "ab\xC3\xA9"
                                                    "cd\x80",
                                                    FFFD "ab\xC3\xA9"
                                                         "cd" FFFD},
                                         // The example of the Unicode standard's chapter on U+FFFD substitution.
                                         DecodeCase{"UnicodeExample",
                                                    "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                                                    "a" FFFD FFFD FFFD "b" FFFD "c" FFFD FFFD "d"}),
                         Engine::Testing::CaseName{});

#undef FFFD

}  // namespace
}  // namespace Pavobase::Parsers::Csv
