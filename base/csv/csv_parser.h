// CSV reader of the foundation library: turns comma-separated UTF-8 text into a CsvTable of
// string rows, optionally headed, which Enumerate presents as maps keyed by the header.
// Accepts LF, CRLF and lone CR line ends and quoted fields with doubled quotes, skips a
// byte-order mark, and reads malformed text without stopping. Depends on the standard
// library only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/csv/csv_table.h"

namespace Pavobase::Parsers::Csv {

class CsvParser {
 public:
  CsvParser() = delete;

  static constexpr int InitialBufferSize = 384;
  static constexpr int ExpandingBufferSize = 192;
  static constexpr std::uint8_t CR = 13;
  static constexpr std::uint8_t LF = 10;
  static constexpr std::array<std::uint8_t, 3> Utf8Bom = {0xEF, 0xBB, 0xBF};

  // With hasHeader the first row becomes the table's Header (none when there are no rows).
  // Ill-formed UTF-8 in a field becomes U+FFFD, one per maximal ill-formed part.
  static CsvTable Parse(std::span<const std::uint8_t> csv, bool hasHeader);
  // The same over the text's bytes.
  static CsvTable Parse(std::string_view csv, bool hasHeader);
};

}  // namespace Pavobase::Parsers::Csv
