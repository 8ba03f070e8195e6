// Rich-text parsing must stay linear in the text's length: a long run of '<' before a run of
// '>' once took time growing with its square. Compare the bytes-per-second rates across sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/rich_text.h"

namespace {

void RichTextOpeningsThenClosings(benchmark::State& state) {
  const auto half = static_cast<std::size_t>(state.range(0));
  const std::string text = std::string(half, '<') + std::string(half, '>');
  for (auto _ : state) benchmark::DoNotOptimize(Engine::RichText::Parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(RichTextOpeningsThenClosings)->Arg(250'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
