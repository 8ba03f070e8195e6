// The CSV reader over arbitrary bytes, with and without a header row.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/csv/csv_parser.h"
#include "engine/core/resources.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::Resources::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Pavobase::Parsers::Csv::CsvParser::Parse(bytes, true);
  Pavobase::Parsers::Csv::CsvParser::Parse(bytes, false);
  return 0;
}
