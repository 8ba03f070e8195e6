/*
 * Checks the escaping from two sides: Printable called directly, and whole lines as a LogCapture
 * receives them. Both parameterized tests run over the same table of raw texts and their expected
 * forms.
 */
#include "engine/core/log.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

using namespace std::string_literals;

// What a file may slip into a message: no byte that a terminal acts on reaches it, and
// printable text, backslashes included, passes as it is.
struct PrintableCase {
  const char* name;
  // A std::string, not a char pointer, so that a text can hold a NUL; its literal needs the s
  // suffix to keep its full length.
  std::string text;
  std::string printed;
};

class LogPrintable : public testing::TestWithParam<PrintableCase> {};

TEST_P(LogPrintable, EscapesEveryControlCharacter) {
  const PrintableCase& c = GetParam();
  EXPECT_EQ(Log::Printable(c.text), c.printed);
  // Escapes consist of printable ASCII, so a second pass finds nothing to change.
  EXPECT_EQ(Log::Printable(c.printed), c.printed) << "printable text is left alone";
}

TEST_P(LogPrintable, AppliesToEveryLineTheLogWrites) {
  LogCapture log;
  // The closing quote follows the text directly, so a cut sequence fails here on a byte that is no
  // continuation, while in the direct test it fails on the end of the text.
  Log::Warning("key '" + GetParam().text + "'");
  Log::Debug(GetParam().text);
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "key '" + GetParam().printed + "'");
  EXPECT_EQ(log.Lines()[1].text, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Characters, LogPrintable,
                         testing::Values(PrintableCase{"TerminalTitle", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
                                         PrintableCase{"ClearScreen", "\x1B[2J\x1B[H", "\\x1B[2J\\x1B[H"},
                                         PrintableCase{"Nul", "a\0b"s, "a\\x00b"},
                                         PrintableCase{"LineEndsAndTab", "a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
                                         PrintableCase{"Delete", "\x7F", "\\x7F"},
                                         PrintableCase{"EightBitCsi",
                                                       "\xC2\x9B"
                                                       "2J",
                                                       "\\u009B2J"},
                                         PrintableCase{"StringTerminator", "\xC2\x9C", "\\u009C"},
                                         PrintableCase{"LoneC1Byte",
                                                       "\x9B"
                                                       "2J",
                                                       "\\x9B2J"},
                                         PrintableCase{"CutSequence", "a\xE6\x97", "a\\xE6\\x97"},
                                         PrintableCase{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                                         PrintableCase{"EncodedSurrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                                         PrintableCase{"PlainText", "Prefabs/Stages/Stage1.json: field '_seed'",
                                                       "Prefabs/Stages/Stage1.json: field '_seed'"},
                                         PrintableCase{"Backslashes", "C:\\x1B\\", "C:\\x1B\\"},
                                         PrintableCase{"Unicode", "\xC2\xA0\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
                                                       "\xC2\xA0\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"}),
                         Testing::CaseName{});

}  // namespace
}  // namespace Engine
