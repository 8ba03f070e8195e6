/*
 * Checks the statistics on hand-worked samples, including the empty one, and then the frame loop
 * against a renderer that counts its frames.
 */
#include "bench/render_fixtures/render_benchmark.h"

#include <gtest/gtest.h>

#include "engine/render/null_renderer.h"

namespace Engine {
namespace {

TEST(RenderBenchmarkTest, SummarizesMedianAndNearestRankP95) {
  struct Case {
    std::vector<double> times;
    double median, p95;
  };
  std::vector<double> hundred;
  // Filled from 100 down to 1, so the case passes only if Summarize sorts: the median is (50 + 51)
  // / 2 = 50.5 and rank 95 holds the value 95.
  for (int i = 100; i >= 1; --i) hundred.push_back(i);
  const Case cases[] = {
      {{}, 0.0, 0.0}, {{4.0}, 4.0, 4.0}, {{3.0, 1.0}, 2.0, 3.0}, {{5.0, 1.0, 3.0}, 3.0, 5.0}, {hundred, 50.5, 95.0},
  };
  for (const Case& c : cases) {
    const RenderTiming t = RenderBenchmark::Summarize(c.times);
    EXPECT_EQ(t.Frames, static_cast<int>(c.times.size()));
    EXPECT_DOUBLE_EQ(t.MedianMs, c.median);
    EXPECT_DOUBLE_EQ(t.P95Ms, c.p95);
  }
}

TEST(RenderBenchmarkTest, RunRendersEveryFrameAndKeepsTheLastStats) {
  NullRenderer renderer;
  RenderList list;
  list.Particles.resize(3);
  // Seven frames must show up both in the summary and in the renderer's own count.
  const RenderTiming t = RenderBenchmark::Run(renderer, list, RenderTarget{}, 7);
  EXPECT_EQ(t.Frames, 7);
  EXPECT_EQ(renderer.FramesRendered(), 7);
  EXPECT_EQ(t.LastFrame.Particles, 3);
  EXPECT_LE(t.MedianMs, t.P95Ms);
}

}  // namespace
}  // namespace Engine
