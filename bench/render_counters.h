// The counters every rendering benchmark reports: the frame time's median and 95th percentile,
// the process's CPU time per frame and what the last frame drew.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/render_fixtures/render_benchmark.h"
#include "engine/render/frame_stats.h"

namespace Bench {

inline void SetFrameCounters(benchmark::State& state, const Engine::FrameStats& stats) {
  state.counters["draw_calls"] = stats.DrawCalls;
  state.counters["instances"] = stats.Instances;
  state.counters["triangles"] = stats.Triangles;
}

inline void SetTimingCounters(benchmark::State& state, const Engine::RenderTiming& timing) {
  state.counters["median_ms"] = timing.MedianMs;
  state.counters["p95_ms"] = timing.P95Ms;
  state.counters["cpu_ms"] = timing.CpuMs;
  SetFrameCounters(state, timing.LastFrame);
}

}  // namespace Bench
