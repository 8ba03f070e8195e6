/*
 * Renders one list repeatedly and reduces the wall time of each frame to a median and a 95th
 * percentile. Run gathers the samples, hands them to Summarize, then adds the CPU time and the
 * last frame's statistics, which Summarize leaves at their defaults.
 */
#include "bench/render_fixtures/render_benchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {

namespace {

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

RenderTiming RenderBenchmark::Run(IRenderer& renderer, const RenderList& list, const RenderTarget& target, int frames) {
  std::vector<double> times;
  // A negative count is clamped first, since cast to size_t it would become a huge reservation and
  // throw.
  times.reserve(static_cast<std::size_t>(std::max(frames, 0)));
  const double cpuStart = ProcessCpuMs();
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(list, target);
    renderer.Finish();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  const double cpu = ProcessCpuMs() - cpuStart;
  RenderTiming timing = Summarize(std::move(times));
  // With no frames the loop never runs, so CpuMs stays 0 instead of dividing by zero.
  if (frames > 0) timing.CpuMs = cpu / frames;
  timing.LastFrame = renderer.LastFrame();
  return timing;
}

RenderTiming RenderBenchmark::Summarize(std::vector<double> frameMs) {
  RenderTiming timing;
  timing.Frames = static_cast<int>(frameMs.size());
  if (frameMs.empty()) return timing;
  std::sort(frameMs.begin(), frameMs.end());
  const std::size_t n = frameMs.size();
  timing.MedianMs = n % 2 == 1 ? frameMs[n / 2] : (frameMs[n / 2 - 1] + frameMs[n / 2]) * 0.5;
  // Ranks count from 1, hence the later minus one: 3 samples give ceil(2.85) = 3, index 2, the
  // largest.
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
  timing.P95Ms = frameMs[std::max<std::size_t>(rank, 1) - 1];
  return timing;
}

}  // namespace Engine
