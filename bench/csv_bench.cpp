// CSV reader throughput on a generated 50 MB table with quoted fields, doubled quotes, CRLF
// line ends and UTF-8 text.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "base/csv/csv_parser.h"

namespace {

using Pavobase::Parsers::Csv::CsvParser;
using Pavobase::Parsers::Csv::CsvTable;

constexpr std::size_t TableBytes = 50u << 20;

struct GeneratedCsv {
  std::string Text;
  std::size_t Rows = 0;  // data rows, after the header
};

// Built once per process, outside every timed loop.
const GeneratedCsv& GeneratedTable() {
  static const GeneratedCsv table = [] {
    static const char* const Names[] = {"Zoë Åberg", "山田 太郎",    "Łukasz Żak",  "Ann Lee",
                                        "Ørjan Bø",  "Renée O'Neil", "Иван Петров", "김민준"};
    static const char* const Cities[] = {"München", "Kraków",    "São Paulo", "Tokyo",
                                         "Zürich",  "Reykjavík", "Oslo",      "Århus"};
    static const char* const Notes[] = {
        "He said \"\"go\"\", then ran",
        "plain note",
        "first line\r\nsecond line",
        "a, b and c",
        "\"\"quoted\"\" start",
        "emoji 😀 and ünïcödé, too",
        "long note about the stage that keeps going for a while without any quote at all"};
    std::mt19937 random(1234);
    GeneratedCsv csv{"id,name,note,score,city,extra\r\n"};
    std::string& text = csv.Text;
    text.reserve(TableBytes + 256);
    for (; text.size() < TableBytes; ++csv.Rows) {
      text += std::to_string(csv.Rows + 1);
      text += ",\"";
      text += Names[random() % 8];
      text += "\",\"";
      text += Notes[random() % 7];
      text += "\",";
      text += std::to_string(random() % 100000);
      text += '.';
      text += std::to_string(random() % 100);
      text += ',';
      text += Cities[random() % 8];
      text += ',';
      if (random() % 3 == 0) {
        text += "x";
      }
      text += "\r\n";
    }
    return csv;
  }();
  return table;
}

// Times CsvParser::Parse; with timeFree the freeing of the returned table is timed too, which
// with the C library's allocator costs about half as much again as the parse.
void RunParse(benchmark::State& state, bool timeFree) {
  const std::string& text = GeneratedTable().Text;
  std::size_t rows = 0;
  for (auto _ : state) {
    std::optional<CsvTable> table = CsvParser::Parse(text, true);
    rows = table->Rows.size();
    benchmark::DoNotOptimize(table->Rows.data());
    if (!timeFree) {
      state.PauseTiming();
    }
    table.reset();
    if (!timeFree) {
      state.ResumeTiming();
    }
  }
  if (rows != GeneratedTable().Rows) {
    state.SkipWithError("the parsed table has the wrong number of rows");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["rows"] = static_cast<double>(rows);
}

void CsvParse(benchmark::State& state) { RunParse(state, false); }
void CsvParseAndFree(benchmark::State& state) { RunParse(state, true); }

BENCHMARK(CsvParse)->Unit(benchmark::kMillisecond);
BENCHMARK(CsvParseAndFree)->Unit(benchmark::kMillisecond);

}  // namespace
