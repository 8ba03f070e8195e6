// Throughput of the course generator's draws. Each draw's result is handed to
// DoNotOptimize, so every step of the state is computed and kept.
#include <benchmark/benchmark.h>

#include <climits>

#include "base/random/xor_shift.h"

namespace {

constexpr int DrawsPerIteration = 64;

// One generator, as the course builders use it: every draw waits for the previous state.
void XorShiftDraw(benchmark::State& state) {
  Pavobase::XorShift rng;
  for (auto _ : state) {
    for (int i = 0; i < DrawsPerIteration; ++i) benchmark::DoNotOptimize(rng.GetNext());
  }
  state.SetItemsProcessed(state.iterations() * DrawsPerIteration);
}
BENCHMARK(XorShiftDraw);

// Four generators drawn in turn: their chains overlap, which shows how much of the single
// generator's figure is the latency of its six dependent shift and xor steps. Separate
// locals (no array, no out-of-line call) keep the states in registers, and offset starts
// keep the compiler from merging the four chains.
void XorShiftDrawFourGenerators(benchmark::State& state) {
  Pavobase::XorShift a, b, c, d;
  b.GetNext();
  for (int i = 0; i < 2; ++i) c.GetNext();
  for (int i = 0; i < 3; ++i) d.GetNext();
  for (auto _ : state) {
    for (int i = 0; i < DrawsPerIteration / 4; ++i) {
      benchmark::DoNotOptimize(a.GetNext());
      benchmark::DoNotOptimize(b.GetNext());
      benchmark::DoNotOptimize(c.GetNext());
      benchmark::DoNotOptimize(d.GetNext());
    }
  }
  state.SetItemsProcessed(state.iterations() * DrawsPerIteration);
}
BENCHMARK(XorShiftDrawFourGenerators);

// Seeding by skipping: the largest seed a template may give, which once took INT_MAX steps.
void XorShiftSkipLargestSeed(benchmark::State& state) {
  for (auto _ : state) {
    Pavobase::XorShift rng;
    rng.Skip(INT_MAX);
    benchmark::DoNotOptimize(rng.GetNext());
  }
}
BENCHMARK(XorShiftSkipLargestSeed)->Unit(benchmark::kMicrosecond);

}  // namespace
