/*
 * Stores the parsed rows and builds a header-keyed map from a row when an iterator is
 * dereferenced.
 */
#include "base/csv/csv_table.h"

#include <utility>

namespace Pavobase::Parsers::Csv {

CsvTable::CsvTable(std::vector<CsvRow> rows) : Rows(std::move(rows)) {}

CsvTable::CsvTable(std::optional<std::vector<std::string>> header, std::vector<CsvRow> rows)
    : Header(std::move(header)), Rows(std::move(rows)) {}

// A missing header counts as the end, which is why MapRow can dereference Header.
bool CsvTable::RowMaps::Iterator::operator==(std::default_sentinel_t) const {
  return _table == nullptr || !_table->Header || _index >= _table->Rows.size();
}

CsvRowMap CsvTable::MapRow(const CsvRow& row) const {
  CsvRowMap map;
  const std::vector<std::string>& header = *Header;
  for (std::size_t i = 0; i < header.size(); ++i) {
    // A repeated name is overwritten, even by none.
    map[header[i]] = i < row.size() ? std::optional<std::string>(row[i]) : std::nullopt;
  }
  return map;
}

}  // namespace Pavobase::Parsers::Csv
