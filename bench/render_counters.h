// The timing loop and the counters every rendering benchmark reports: the frame time's median and 95th percentile,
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

// Times drawing the list as the benchmark's loop, after one unseen draw that takes the uploads
// and each shader's first use, then reports the counters of `frames` more.
inline void TimeRenderedList(benchmark::State& state, Engine::IRenderer& renderer, const Engine::RenderList& list,
                             const Engine::RenderTarget& target, int frames) {
  renderer.Render(list, target);
  renderer.Finish();
  for (auto _ : state) {
    renderer.Render(list, target);
    renderer.Finish();
  }
  SetTimingCounters(state, Engine::RenderBenchmark::Run(renderer, list, target, frames));
}

}  // namespace Bench
