/*
 * Checks RichText::Parse by comparing whole span lists, so text, style, order and merging are
 * tested together through TextSpan's equality. One table covers the tags and their nesting, a
 * parameterized suite covers the accepted sizes, and a last test feeds in a very long run of
 * brackets. Text that must not be taken as a tag is expected back character for character.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Engine {

// Found by GoogleTest for messages about spans.
static void PrintTo(const TextSpan& s, std::ostream* os) {
  *os << "{\"" << s.Text << "\"" << (s.Bold ? " bold" : "");
  // Size and colour are printed only when set, so a failure message tells an unset value from one
  // that equals a default.
  if (s.Size) *os << " size " << *s.Size;
  if (s.Color) *os << " color " << s.Color->r << "," << s.Color->g << "," << s.Color->b << "," << s.Color->a;
  *os << "}";
}

namespace {

TextSpan Plain(std::string text) { return {std::move(text), false, std::nullopt, std::nullopt}; }
TextSpan Bold(std::string text) { return {std::move(text), true, std::nullopt, std::nullopt}; }
TextSpan Sized(std::string text, float size) { return {std::move(text), false, size, std::nullopt}; }
TextSpan Colored(std::string text, Rgba color, bool bold = false) {
  return {std::move(text), bold, std::nullopt, color};
}

TEST(RichTextTest, SplitsTextIntoRunsOfOneStyle) {
  // The colours are compared exactly: 255 / 255.0f is exactly 1 and 0 / 255.0f exactly 0, so no
  // tolerance is needed.
  const Rgba red(1, 0, 0, 1);
  const Rgba blue(0, 0, 1, 1);
  struct Case {
    const char* text;
    std::vector<TextSpan> spans;
  };
  // In "a < b > c <b" the first candidate is " b " with its spaces, which is no tag, and the last
  // has no '>'. In "<<<b>x</b>>" the candidate start moves along to the third '<', leaving "<<" as
  // text before the tag.
  const Case cases[] = {
      {"plain words", {Plain("plain words")}},
      {"", {}},
      {"a<b>b</b>c", {Plain("a"), Bold("b"), Plain("c")}},
      {"<color=#FF0000>red</color>", {Colored("red", red)}},
      {"<color=#00ff0080>half</color>", {Colored("half", Rgba(0, 1, 0, 128 / 255.0f))}},
      {"<size=60>big</size> small", {Sized("big", 60), Plain(" small")}},
      {"<size=12.5>x</size>", {Sized("x", 12.5f)}},
      {"<b>x<color=#0000FF>y</color></b>z", {Bold("x"), Colored("y", blue, true), Plain("z")}},
      {"<color=#FF0000>r<color=#0000FF>b</color>r</color>", {Colored("r", red), Colored("b", blue), Colored("r", red)}},
      {"<b>a</b><b>b</b>", {Bold("ab")}},
      {"<b></b>", {}},
      // Left as written:
      {"<b>never closed", {Plain("<b>never closed")}},
      {"stray</b> close", {Plain("stray</b> close")}},
      {"<b><color=#FF0000>x</b></color>", {Plain("<b>"), Colored("x</b>", red)}},
      {"<i>unknown</i>", {Plain("<i>unknown</i>")}},
      {"<color=red>named</color>", {Plain("<color=red>named</color>")}},
      {"<color=#FF00>short</color>", {Plain("<color=#FF00>short</color>")}},
      {"<size=0>zero</size>", {Plain("<size=0>zero</size>")}},
      {"<size=big>x</size>", {Plain("<size=big>x</size>")}},
      {"a < b > c <b", {Plain("a < b > c <b")}},
      {"<<<b>x</b>>", {Plain("<<"), Bold("x"), Plain(">")}},
      {"<b<b>x</b>", {Plain("<b"), Bold("x")}},
  };
  // The input is added to the message because one loop runs the whole table, and the spans alone
  // would not tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text), c.spans) << c.text;
}

struct SizeCase {
  const char* name;
  const char* size;
  std::optional<float> taken;  // none: the tag stays text
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class RichTextSize : public testing::TestWithParam<SizeCase> {};

// Sizes outside the range would lay out as infinite or overflow the pixel size.
TEST_P(RichTextSize, IsTakenOnlyWithinTheRange) {
  const std::string text = std::string("<size=") + GetParam().size + ">x</size>";
  // When the size is refused, the closing tag has no partner either, so the whole input comes back
  // as one plain span.
  const std::vector<TextSpan> expected = {GetParam().taken ? Sized("x", *GetParam().taken) : Plain(text)};
  EXPECT_EQ(RichText::Parse(text), expected);
}

// The refusals cover different checks: "inf", "nan", "1e38" and "-5" hold characters other than
// digits and points, "1.2.3" is not consumed to its end, and the others parse but fall outside the
// range. The long row of nines overflows to infinity first. Both bounds are themselves accepted.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RichTextSize,
    testing::Values(SizeCase{"Infinite", "inf", std::nullopt}, SizeCase{"NotANumber", "nan", std::nullopt},
                    SizeCase{"Exponent", "1e38", std::nullopt},
                    SizeCase{"BeyondThePixelSize", "3000000000", std::nullopt},
                    SizeCase{"BeyondFloat", "9999999999999999999999999999999999999999", std::nullopt},
                    SizeCase{"AboveTheMaximum", "1000.5", std::nullopt},
                    SizeCase{"BelowTheMinimum", "0.5", std::nullopt}, SizeCase{"Negative", "-5", std::nullopt},
                    SizeCase{"TwoPoints", "1.2.3", std::nullopt}, SizeCase{"TheMinimum", "1", 1.0f},
                    SizeCase{"TheMaximum", "1000", 1000.0f}, SizeCase{"Fraction", "24.25", 24.25f}),
    Testing::CaseName{});

// A long run of '<' before the '>' used to be scanned again from every '<'; the speed is
// measured in bench/rich_text_bench.cpp, the result here.
TEST(RichTextTest, AnOpeningRunBeforeTheClosingIsText) {
  // The last '<' and the first '>' enclose an empty candidate, which is no tag; the search for the
  // next '<' then skips the remaining '>' to reach <b>. The 400,000 brackets therefore form a
  // single plain span.
  const std::string text = std::string(200'000, '<') + std::string(200'000, '>') + "<b>end</b>";
  const std::vector<TextSpan> expected = {Plain(text.substr(0, 400'000)), Bold("end")};
  EXPECT_EQ(RichText::Parse(text), expected);
}

}  // namespace
}  // namespace Engine
