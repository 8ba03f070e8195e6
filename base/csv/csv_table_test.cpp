/*
 * Checks how CsvTable presents its rows as maps keyed by header name. The cases build tables
 * directly and compare the collected maps, covering rows shorter and longer than the header and
 * repeated names. Two further tests cover the laziness of the sequence: it can be walked again,
 * and it shows changes made to the table after Enumerate.
 */
#include "base/csv/csv_table.h"

#include <iterator>
#include <ranges>
#include <vector>

#include <gtest/gtest.h>

#include "base/csv/csv_parser.h"
#include "engine/testing/case_name.h"

namespace Pavobase::Parsers::Csv {
namespace {

// Checked at compile time. The iterator's post-increment returns void, so it can satisfy
// input_iterator but not forward_iterator.
static_assert(std::input_iterator<CsvTable::RowMaps::Iterator>);
static_assert(std::ranges::input_range<CsvTable::RowMaps>);

std::vector<CsvRowMap> Collect(const CsvTable& table) {
  std::vector<CsvRowMap> maps;
  for (const CsvRowMap& map : table.Enumerate()) {
    // Each map is a temporary made by the dereference, so it is copied to outlast the loop step.
    maps.push_back(map);
  }
  return maps;
}

struct EnumerateCase {
  const char* name;
  std::optional<CsvRow> header;
  std::vector<CsvRow> rows;
  std::vector<CsvRowMap> expected;
};

void PrintTo(const EnumerateCase& c, std::ostream* os) { *os << c.name; }

class Enumerate : public testing::TestWithParam<EnumerateCase> {};

TEST_P(Enumerate, MapsEachRowByHeader) {
  const CsvTable table(GetParam().header, GetParam().rows);
  EXPECT_EQ(Collect(table), GetParam().expected);
}

// An absent cell is nullopt and an empty one is "". With header k, k and the row 1, the first
// column stores 1 and the second, past the row's end, replaces it with none. A header without
// names still gives one empty map per row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Enumerate,
    testing::Values(EnumerateCase{"NoHeader", std::nullopt, {{"a", "b"}}, {}},
                    EnumerateCase{"NoRows", CsvRow{"a"}, {}, {}},
                    EnumerateCase{"FullRows",
                                  CsvRow{"name", "age"},
                                  {{"ann", "7"}, {"bob", "9"}},
                                  {{{"name", "ann"}, {"age", "7"}}, {{"name", "bob"}, {"age", "9"}}}},
                    EnumerateCase{"ShortRowMapsToNone",
                                  CsvRow{"a", "b", "c"},
                                  {{"1"}, {}},
                                  {{{"a", "1"}, {"b", std::nullopt}, {"c", std::nullopt}},
                                   {{"a", std::nullopt}, {"b", std::nullopt}, {"c", std::nullopt}}}},
                    EnumerateCase{"LongRowCutToHeader", CsvRow{"a"}, {{"1", "2", "3"}}, {{{"a", "1"}}}},
                    EnumerateCase{
                        "RepeatedNameLaterWins", CsvRow{"k", "v", "k"}, {{"1", "2", "3"}}, {{{"k", "3"}, {"v", "2"}}}},
                    EnumerateCase{"RepeatedNameLaterMissing", CsvRow{"k", "k"}, {{"1"}}, {{{"k", std::nullopt}}}},
                    EnumerateCase{"EmptyHeaderGivesEmptyMaps", CsvRow{}, {{"1"}, {}}, {{}, {}}},
                    EnumerateCase{"EmptyCellIsNotNone", CsvRow{"a", "b"}, {{"", "x"}}, {{{"a", ""}, {"b", "x"}}}}),
    Engine::Testing::CaseName{});

TEST(CsvTableEnumerate, EveryPassStartsAtTheFirstRow) {
  const CsvTable table = CsvParser::Parse("n\n1\n2\n", true);
  const CsvTable::RowMaps maps = table.Enumerate();
  std::vector<std::string> seen;
  for (int pass = 0; pass < 2; ++pass) {
    for (const CsvRowMap& map : maps) {
      // The dereference needs a cell under n, which both rows have.
      seen.push_back(*map.at("n"));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "1", "2"}));
}

TEST(CsvTableEnumerate, ReadsTheRowsWhenIterated) {
  CsvTable table(CsvRow{"n"}, {{"1"}});
  const CsvTable::RowMaps maps = table.Enumerate();
  // The sequence holds a pointer to the table and looks rows up by index, so growing Rows, which
  // may move its storage, does not invalidate it.
  table.Rows.push_back({"2"});
  table.Rows[0][0] = "one";
  std::vector<std::string> seen;
  for (const CsvRowMap& map : maps) {
    seen.push_back(*map.at("n"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "2"}));
}

}  // namespace
}  // namespace Pavobase::Parsers::Csv
