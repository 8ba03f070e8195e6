/*
 * Feeds CSV texts to CsvParser::Parse and compares the resulting tables with expected rows. Most
 * cases are input and output pairs that run through one of two table-driven tests, one without a
 * header and one with it. Long fields are instead generated and encoded in the test body, and a
 * last test reads one text through both the byte and the text overload. The expected rows also pin
 * how the reader recovers from malformed input, so a change in recovery shows up here as a changed
 * row split. No state is shared between cases.
 */
#include "base/csv/csv_parser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Pavobase::Parsers::Csv {
namespace {

using Rows = std::vector<CsvRow>;
using namespace std::string_literals;  // "..."s keeps zero bytes inside the literals

// One input and the rows it must give when no header is asked for. The input is a std::string
// rather than a character pointer because a pointer would end at the first zero byte.
struct RowsCase {
  const char* name;
  std::string input;
  Rows expected;
};

// GoogleTest finds this function by argument-dependent lookup and uses it when it describes a
// parameter. Without it the struct would be printed as a dump of its raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class ParseRows : public testing::TestWithParam<RowsCase> {};

// Comparing nested vectors checks the number of rows and of cells as well as the text, so a row
// without cells, {}, differs from a row with one empty cell, {""}. The header check makes sure
// that the first row stays among the data when hasHeader is false.
TEST_P(ParseRows, YieldsTheExpectedRows) {
  const CsvTable table = CsvParser::Parse(GetParam().input, false);
  EXPECT_FALSE(table.Header.has_value());
  EXPECT_EQ(table.Rows, GetParam().expected);
}

// A line end closes a row instead of separating two, so "a,b\r\nc,d\r\n" gives two rows and no
// empty third, while "\n\n" gives two rows without cells. Only CR followed by LF counts as one
// line end: "\n\r" and "\r\r" are two each and leave an empty row between. After a comma the row
// already owes another cell, which is why "a,\r\n" gives {"a", ""}.
INSTANTIATE_TEST_SUITE_P(LineEnds, ParseRows,
                         testing::Values(RowsCase{"CrLf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                                         RowsCase{"NoFinalLineEnd", "a,b\nc", {{"a", "b"}, {"c"}}},
                                         RowsCase{"TwoLineEnds", "\n\n", {{}, {}}},
                                         RowsCase{"EmptyRowBetween", "a\n\nb", {{"a"}, {}, {"b"}}},
                                         RowsCase{"LoneCr", "a\rb", {{"a"}, {"b"}}}, RowsCase{"CrLast", "a\r", {{"a"}}},
                                         RowsCase{"CrCr", "a\r\rb", {{"a"}, {}, {"b"}}},
                                         RowsCase{"LfCr", "a\n\rb", {{"a"}, {}, {"b"}}}, RowsCase{"CrOnly", "\r", {{}}},
                                         RowsCase{"Empty", "", {}},
                                         RowsCase{"CrAfterQuotedField", "\"a\"\rb", {{"a"}, {"b"}}},
                                         RowsCase{"CrLfAfterTrailingComma", "a,\r\nb", {{"a", ""}, {"b"}}}),
                         Engine::Testing::CaseName{});

// Each comma outside quotes promises one more cell, so "," alone is two empty cells. Inside quotes
// CRLF and lone CR both become LF: in "a\r\r\nb" the first CR stands alone and the second pairs
// with the LF, giving two LFs. A quote opens a quoted field only at the field's very start. In `a,
// "b"` the space comes first, so the space, the quote and the b are lost and the row ends; the
// last quote then opens an unterminated empty field, giving the row {""}.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParseRows,
    testing::Values(
        RowsCase{"EmptyMiddle", "a,,b\n", {{"a", "", "b"}}}, RowsCase{"TrailingComma", "a,\n", {{"a", ""}}},
        RowsCase{"TrailingCommaAtEnd", "a,", {{"a", ""}}}, RowsCase{"LeadingComma", ",a\n", {{"", "a"}}},
        RowsCase{"OnlyComma", ",", {{"", ""}}}, RowsCase{"TwoCommas", ",,\n", {{"", "", ""}}},
        RowsCase{"SpacesKept", " a , b ", {{" a ", " b "}}}, RowsCase{"QuotedComma", "\"x,y\",z\n", {{"x,y", "z"}}},
        RowsCase{"DoubledQuote", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        RowsCase{"OnlyDoubledQuote", "\"\"\"\"", {{"\""}}}, RowsCase{"EmptyQuoted", "\"\"", {{""}}},
        RowsCase{"EmptyQuotedThenField", "\"\",a", {{"", "a"}}},
        RowsCase{"QuotedCrLf", "\"a\r\nb\",c", {{"a\nb", "c"}}}, RowsCase{"QuotedLoneCr", "\"a\rb\"", {{"a\nb"}}},
        RowsCase{"QuotedCrCrLf", "\"a\r\r\nb\"", {{"a\n\nb"}}}, RowsCase{"QuotedLf", "\"a\nb\"\nc", {{"a\nb"}, {"c"}}},
        RowsCase{"QuotedThenCrLf", "\"a\",\"b\"\r\n\"c\"", {{"a", "b"}, {"c"}}},
        RowsCase{"QuotedAfterComma", "a,\"b,c\"", {{"a", "b,c"}}},
        RowsCase{"SpaceBeforeQuoteIsNotQuoting", "a, \"b\"", {{"a", ""}, {""}}},
        RowsCase{"Utf8Text", "名前,Zoë\n", {{"名前", "Zoë"}}},
        RowsCase{"QuotedUtf8", "\"東京, 日本\"", {{"東京, 日本"}}}),
    Engine::Testing::CaseName{});

// The mark is dropped only when all three bytes open the text, and only once; a second one stays
// in the field as ordinary text. EF BB without the third byte is a single ill-formed part and
// becomes one U+FFFD. The literals are split before "a" because a hex escape takes in every hex
// digit that follows, so "\xBFa" would be read as one oversized escape.
INSTANTIATE_TEST_SUITE_P(ByteOrderMark, ParseRows,
                         testing::Values(RowsCase{"Skipped",
                                                  "\xEF\xBB\xBF"
                                                  "a,b",
                                                  {{"a", "b"}}},
                                         RowsCase{"Alone", "\xEF\xBB\xBF", {}},
                                         RowsCase{"OnlyOnce",
                                                  "\xEF\xBB\xBF\xEF\xBB\xBF"
                                                  "a",
                                                  {{"\xEF\xBB\xBF"
                                                    "a"}}},
                                         RowsCase{"TwoOfThreeKeptAsText",
                                                  "\xEF\xBB"
                                                  "a",
                                                  {{"\xEF\xBF\xBD"
                                                    "a"}}},
                                         RowsCase{"CutShortAtEnd", "\xEF\xBB", {{"\xEF\xBF\xBD"}}},
                                         RowsCase{"FirstByteDiffers", "\xEE\xBB\xBF", {{"\xEE\xBB\xBF"}}}),
                         Engine::Testing::CaseName{});

// The number of U+FFFD follows the ill-formed parts, not the bytes. E6 97 before a comma is one
// sequence cut short and gives one, but C0 can't lead a sequence, so C0 and AF give one each. A
// doubled quote puts a quote character between C3 and A9, so the two no longer form a character
// and each is replaced. The two Word cases place the bad byte within the same eight bytes as the
// comma that ends the field, and well before it.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, ParseRows,
    testing::Values(RowsCase{"StrayContinuation",
                             "a\x80"
                             "b",
                             {{"a\xEF\xBF\xBD"
                               "b"}}},
                    RowsCase{"InvalidLeadByte", "\xFF,\xC0\xAF", {{"\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}}},
                    RowsCase{"CutShortBeforeComma", "\xE6\x97,x", {{"\xEF\xBF\xBD", "x"}}},
                    RowsCase{"CutShortInQuotes", "\"\xF0\x9F\x98\"", {{"\xEF\xBF\xBD"}}},
                    RowsCase{"BeforeStopInOneWord", "abc\xFF,defghijklmnop", {{"abc\xEF\xBF\xBD", "defghijklmnop"}}},
                    RowsCase{"InEarlierWord",
                             "ab\xFF"
                             "cdefghijklmnopq,x",
                             {{"ab\xEF\xBF\xBD"
                               "cdefghijklmnopq",
                               "x"}}},
                    RowsCase{"SplitByDoubledQuote", "\"\xC3\"\"\xA9\"", {{"\xEF\xBF\xBD\"\xEF\xBF\xBD"}}}),
    Engine::Testing::CaseName{});

// Malformed text: the reader goes on and drops only the offending bytes.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseRows,
    testing::Values(RowsCase{"ByteAfterClosingQuoteEndsRow", "\"a\"b,c\nd", {{"a"}, {"", "c"}, {"d"}}},
                    RowsCase{"ByteAfterClosingQuoteBeforeComma", "\"a\"x,\"b\"", {{"a"}, {"", "b"}}},
                    RowsCase{"QuoteInUnquotedField", "ab\"cd,e\nf", {{""}, {"d", "e"}, {"f"}}},
                    RowsCase{"QuoteThenCommaKeepsRow", "ab\",c", {{"", "c"}}},
                    RowsCase{"QuoteThenLineEnd", "a,b\"\nc", {{"a", ""}, {"c"}}},
                    RowsCase{"QuoteThenCrLf", "b\"\r\nc", {{""}, {"c"}}}, RowsCase{"QuoteLast", "ab\"", {{""}}},
                    RowsCase{"UnterminatedQuoteKeepsContent", "a,\"b\nc,d", {{"a", "b\nc,d"}}},
                    RowsCase{"UnterminatedEmptyQuote", "a,\"", {{"a", ""}}},
                    RowsCase{"UnterminatedAfterDoubledQuote", "\"x\"\"", {{"x\""}}},
                    RowsCase{"UnterminatedAfterCr", "\"x\r", {{"x\n"}}}),
    Engine::Testing::CaseName{});

// Outside quotes a zero byte ends the row like a line end and is dropped; inside quotes it
// is text; right after a closing quote it ends only the field.
INSTANTIATE_TEST_SUITE_P(ZeroBytes, ParseRows,
                         testing::Values(RowsCase{"EndsUnquotedField", "a\0b,c"s, {{"a"}, {"b", "c"}}},
                                         RowsCase{"AtRowStart", "\0a"s, {{}, {"a"}}},
                                         RowsCase{"AfterComma", "a,\0b"s, {{"a", ""}, {"b"}}},
                                         RowsCase{"AfterClosingQuote", "\"a\"\0,b"s, {{"a", "b"}}},
                                         RowsCase{"AfterClosingQuoteEndsNothingElse", "\"a\"\0\nb"s, {{"a"}, {"b"}}},
                                         RowsCase{"AfterDoubledQuote", "\"a\"\"\0\",b"s, {{"a\"\0"s, "b"}}},
                                         RowsCase{"AfterClosingQuoteAtEnd", "x,\"a\"\0"s, {{"x", "a"}}},
                                         RowsCase{"InsideQuotes", "\"a\0b,c\",d"s, {{"a\0b,c"s, "d"}}},
                                         RowsCase{"Last", "a\0"s, {{"a"}}}),
                         Engine::Testing::CaseName{});

// Describes a field to generate; the test body builds both the expected text and its CSV form from
// these two values.
struct LongFieldCase {
  // Bytes of the decoded field, not of its encoded form. For quoted fields it is a lower bound,
  // since the last piece added may be the two-byte é: 200000 gives 200001 bytes.
  std::size_t length;
  bool quoted;
};

class LongFields : public testing::TestWithParam<LongFieldCase> {};

// Fields around and far beyond the initial field buffer, with quotes, line ends and
// multi-byte characters falling on the buffer's edges.
TEST_P(LongFields, AreReadWhole) {
  // The expected field is built first and then encoded, so the expectation doesn't depend on the
  // parser's own idea of quoting.
  const LongFieldCase c = GetParam();
  std::string field;
  const std::string pieces[] = {"x", "é", "\"", "\n", ","};
  for (std::size_t i = 0; field.size() < c.length; ++i) {
    // The index runs 0, 1, 2, 3, 4, 0, 1 and repeats, which makes a cycle of seven pieces and nine
    // bytes.
    field += c.quoted ? pieces[i % 7 % 5] : "y";
  }
  std::string encoded;
  if (c.quoted) {
    encoded = "\"";
    for (const char ch : field) {
      // Reverses what the parser does inside quotes: a quote is doubled, and LF is written as
      // CRLF, which must come back as a single LF. The encoded text is therefore longer than the
      // field it stands for.
      encoded += ch == '"' ? std::string("\"\"") : ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    encoded += "\"";
  } else {
    encoded = field;
  }
  // The cells and the row around the long field show that the reader stops at its exact end and
  // stays in step afterwards.
  const CsvTable table = CsvParser::Parse("a," + encoded + ",b\r\nc", false);
  // An assertion rather than an expectation, because the next lines index both rows and must not
  // run if one is absent.
  ASSERT_EQ(table.Rows.size(), 2u);
  EXPECT_EQ(table.Rows[0], (CsvRow{"a", field, "b"}));
  EXPECT_EQ(table.Rows[1], (CsvRow{"c"}));
}

// The lengths sit one below, at and one above InitialBufferSize, 384. Growing that by
// ExpandingBufferSize, 192, gives 576, so 577 is one byte past the smallest size a single growth
// may reach; 200000 needs many growths.
INSTANTIATE_TEST_SUITE_P(Lengths, LongFields,
                         testing::Values(LongFieldCase{383, false}, LongFieldCase{384, false},
                                         LongFieldCase{385, false}, LongFieldCase{200000, false},
                                         LongFieldCase{383, true}, LongFieldCase{384, true}, LongFieldCase{385, true},
                                         LongFieldCase{577, true}, LongFieldCase{200000, true}),
                         [](const auto& info) {
                           // Test names must be unique and hold only letters, digits and
                           // underscores. The same lengths occur in both forms, so the prefix
                           // keeps Quoted383 apart from Plain383.
                           return (info.param.quoted ? "Quoted" : "Plain") + std::to_string(info.param.length);
                         });

// The header is optional so that a case can tell no header at all, nullopt, from a header row
// without cells, CsvRow{}.
struct HeaderCase {
  const char* name;
  std::string input;
  std::optional<CsvRow> header;
  Rows rows;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ParseWithHeader : public testing::TestWithParam<HeaderCase> {};

// Checks both halves of the split: the first row must appear as Header and must be gone from Rows.
TEST_P(ParseWithHeader, TakesTheFirstRow) {
  const CsvTable table = CsvParser::Parse(GetParam().input, true);
  EXPECT_EQ(table.Header, GetParam().header);
  EXPECT_EQ(table.Rows, GetParam().rows);
}

// Text without any row, even after a byte-order mark, has no header, while an empty first line is
// a row and so becomes a header with no names.
INSTANTIATE_TEST_SUITE_P(
    Headers, ParseWithHeader,
    testing::Values(HeaderCase{"BomAndRow", "\xEF\xBB\xBFname,age\nann,7", CsvRow{"name", "age"}, {{"ann", "7"}}},
                    HeaderCase{"EmptyInput", "", std::nullopt, {}},
                    HeaderCase{"BomOnly", "\xEF\xBB\xBF", std::nullopt, {}},
                    HeaderCase{"HeaderOnly", "a,b\r\n", CsvRow{"a", "b"}, {}},
                    HeaderCase{"EmptyFirstLine", "\nx", CsvRow{}, {{"x"}}}),
    Engine::Testing::CaseName{});

// The byte result is checked against literal values first; comparing only the two overloads would
// also pass if both were wrong in the same way. The input combines a mark, a doubled quote, CRLF,
// a valid é and an invalid FF.
TEST(CsvParserBytes, ReadsTheSameAsText) {
  const std::string text = "\xEF\xBB\xBFid,\"na\"\"me\"\r\n1,\xC3\xA9\xFF\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const CsvTable fromBytes = CsvParser::Parse(bytes, true);
  EXPECT_EQ(fromBytes.Header, (CsvRow{"id", "na\"me"}));
  EXPECT_EQ(fromBytes.Rows, (Rows{{"1", "\xC3\xA9\xEF\xBF\xBD"}}));
  EXPECT_EQ(fromBytes.Rows, CsvParser::Parse(text, true).Rows);
}

}  // namespace
}  // namespace Pavobase::Parsers::Csv
