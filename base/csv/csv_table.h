// A parsed CSV text: an optional header row and the data rows, in input order.
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Pavobase::Parsers::Csv {

using CsvRow = std::vector<std::string>;
// One data row keyed by header name; none where the row has no cell for that name.
using CsvRowMap = std::map<std::string, std::optional<std::string>>;

class CsvTable {
 public:
  // Lazy sequence of row maps; it reads the table when iterated, so each pass starts afresh
  // and sees the rows as they are then. It refers to the table, which must outlive it.
  class RowMaps {
   public:
    class Iterator {
     public:
      using value_type = CsvRowMap;
      using difference_type = std::ptrdiff_t;

      Iterator() = default;
      Iterator(const CsvTable* table, std::size_t index) : _table(table), _index(index) {}
      CsvRowMap operator*() const { return _table->MapRow(_table->Rows[_index]); }
      Iterator& operator++() {
        ++_index;
        return *this;
      }
      void operator++(int) { ++_index; }
      bool operator==(std::default_sentinel_t) const;

     private:
      const CsvTable* _table = nullptr;
      std::size_t _index = 0;
    };

    explicit RowMaps(const CsvTable& table) : _table(&table) {}
    Iterator begin() const { return Iterator(_table, 0); }
    std::default_sentinel_t end() const { return {}; }

   private:
    const CsvTable* _table;
  };

  explicit CsvTable(std::vector<CsvRow> rows);
  CsvTable(std::optional<std::vector<std::string>> header, std::vector<CsvRow> rows);

  // Each data row as a map from header name to cell; empty when there is no header. Cells
  // beyond the header are left out; of repeated header names the later column wins.
  RowMaps Enumerate() const { return RowMaps(*this); }

  std::optional<std::vector<std::string>> Header;
  std::vector<CsvRow> Rows;

 private:
  CsvRowMap MapRow(const CsvRow& row) const;
};

}  // namespace Pavobase::Parsers::Csv
