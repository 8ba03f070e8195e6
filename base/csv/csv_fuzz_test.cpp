// Seeded random texts: arbitrary bytes must read without fault into sane tables, and tables
// written the usual CSV way must read back unchanged.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/csv/csv_parser.h"
#include "base/csv/utf8_decoder.h"

namespace Pavobase::Parsers::Csv {
namespace {

using namespace std::string_literals;

bool IsWellFormed(const std::string& text) {
  return DecodeUtf8({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}) == text;
}

class CsvFuzz : public testing::Test {
 protected:
  std::size_t Draw(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(_random); }
  bool Chance(int percent) { return static_cast<int>(Draw(100)) < percent; }

  // Mostly the bytes the reader treats specially, so that every path is taken often.
  std::string RandomText() {
    static const std::string Special = ",\"\r\n\0a \xEF\xBB\xBF\x80\xC3\xE6\xF0\xFF"s;
    const bool anyByte = Chance(30);
    std::string text;
    for (std::size_t n = Draw(64); n > 0; --n) {
      text += anyByte ? static_cast<char>(Draw(256)) : Special[Draw(Special.size())];
    }
    return text;
  }

  std::vector<CsvRow> RandomRows() {
    static const std::vector<std::string> Pieces = {"a", "Z",    " ", ",",   "\"",   "\n",
                                                    "é", "日本", "😀", "\0"s, "\"\"", "x y"};
    std::vector<CsvRow> rows(Draw(6));
    for (CsvRow& row : rows) {
      row.resize(Draw(5));
      for (std::string& field : row) {
        for (std::size_t n = Draw(6); n > 0; --n) {
          field += Pieces[Draw(Pieces.size())];
        }
      }
    }
    return rows;
  }

  // Quotes a field when it holds a separator, a quote, a line end or a zero byte, when a lone
  // empty field would otherwise read as a row without fields, and now and then for no reason.
  std::string WriteField(const std::string& field, bool alone) {
    if (field.find_first_of(",\"\n\r\0"s) == std::string::npos && !(field.empty() && alone) && !Chance(20)) {
      return field;
    }
    std::string quoted = "\"";
    for (const char ch : field) {
      quoted += ch == '"' ? "\"\"" : std::string(1, ch);
    }
    return quoted + "\"";
  }

  // Rows end in LF, CRLF or a lone CR; the last one may have no line end unless it is empty.
  std::string Write(const std::vector<CsvRow>& rows) {
    static const char* const LineEnds[] = {"\n", "\r\n", "\r"};
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t f = 0; f < rows[r].size(); ++f) {
        if (f > 0) {
          text += ',';
        }
        text += WriteField(rows[r][f], rows[r].size() == 1);
      }
      const bool last = r + 1 == rows.size();
      if (last && !rows[r].empty() && Chance(50)) {
        break;
      }
      // A lone CR before an empty line would read as one CRLF.
      const bool nextEmpty = !last && rows[r + 1].empty();
      text += LineEnds[Draw(nextEmpty ? 2 : 3)];
    }
    return text;
  }

  std::mt19937 _random{20240611};
};

TEST_F(CsvFuzz, ArbitraryBytesGiveSaneTables) {
  for (int round = 0; round < 20000; ++round) {
    const std::string input = RandomText();
    const bool hasHeader = Chance(50);
    const CsvTable table = CsvParser::Parse(input, hasHeader);
    SCOPED_TRACE(testing::Message() << "round " << round);

    std::vector<const CsvRow*> rows;
    if (table.Header) rows.push_back(&*table.Header);
    for (const CsvRow& row : table.Rows) rows.push_back(&row);
    std::size_t fieldBytes = 0;
    for (const CsvRow* row : rows) {
      for (const std::string& field : *row) {
        fieldBytes += field.size();
        ASSERT_TRUE(IsWellFormed(field));
        ASSERT_EQ(field.find('\r'), std::string::npos);
      }
    }
    // Each row takes at least one byte; a byte becomes at most one replacement character.
    ASSERT_LE(rows.size(), input.size());
    ASSERT_LE(fieldBytes, 3 * input.size());
    ASSERT_EQ(table.Header.has_value(), hasHeader && !input.empty() && input != "\xEF\xBB\xBF");
    std::size_t maps = 0;
    for (const CsvRowMap& map : table.Enumerate()) {
      ASSERT_LE(map.size(), table.Header->size());
      ++maps;
    }
    ASSERT_EQ(maps, table.Header ? table.Rows.size() : 0u);
  }
}

TEST_F(CsvFuzz, WrittenTablesReadBack) {
  for (int round = 0; round < 5000; ++round) {
    const std::vector<CsvRow> rows = RandomRows();
    std::string text = Write(rows);
    if (Chance(30)) {
      text.insert(0, "\xEF\xBB\xBF");
    }
    ASSERT_EQ(CsvParser::Parse(text, false).Rows, rows) << "round " << round << ": " << text;
  }
}

}  // namespace
}  // namespace Pavobase::Parsers::Csv
