// Timing of rendered frames for benchmarks and tools: each frame is waited for, so the
// figures include the GPU's (or llvmpipe's) work, not only the submission.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

struct RenderTiming {
  int Frames = 0;
  double MedianMs = 0.0;
  double P95Ms = 0.0;  // nearest-rank 95th percentile
  // The whole process's CPU time per frame, every thread's (llvmpipe's rasteriser threads
  // too): the work done, which a busy machine moves much less than the frame time.
  double CpuMs = 0.0;
  FrameStats LastFrame;
};

class RenderBenchmark {
 public:
  // Renders the list frames times into target and times each frame.
  static RenderTiming Run(IRenderer& renderer, const RenderList& list, const RenderTarget& target, int frames);
  // Median and 95th percentile of frame times in milliseconds.
  static RenderTiming Summarize(std::vector<double> frameMs);
};

}  // namespace Engine
