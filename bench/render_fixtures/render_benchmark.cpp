#include "bench/render_fixtures/render_benchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {

RenderTiming RenderBenchmark::Run(IRenderer& renderer, const RenderList& list, const RenderTarget& target, int frames) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(std::max(frames, 0)));
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(list, target);
    renderer.Finish();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  RenderTiming timing = Summarize(std::move(times));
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
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
  timing.P95Ms = frameMs[std::max<std::size_t>(rank, 1) - 1];
  return timing;
}

}  // namespace Engine
