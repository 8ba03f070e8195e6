// A rendered frame of each stage in a hidden 720x1280 window (under Xvfb: Mesa's llvmpipe),
// on the stage's busiest view: the preview camera where the most obstacles stand in the
// 70 units ahead, with the stage's sky, fog and light. Reports the median and
// 95th-percentile frame time and the draw calls.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game/stage/stage.h"
#include "app/game/values/global_var.h"
#include "app/shell/preview/stage_flyover.h"
#include "bench/bench_window.h"
#include "bench/render_fixtures/render_benchmark.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace {

using App::GameScene::Entities::Stage;

float BusiestDistance(const Stage& stage) {
  const float length = stage.RunWay().Length();
  float best = 0.0f;
  std::size_t bestCount = 0;
  for (float d = 0.0f; d < length; d += 5.0f) {
    std::size_t count = 0;
    for (const auto& p : stage.Placements()) count += p.Distance > d + 2.0f && p.Distance < d + 70.0f;
    if (count > bestCount) {
      bestCount = count;
      best = d;
    }
  }
  return best;
}

void RenderFrame(benchmark::State& state) {
  std::string error;
  Engine::Window* window = Bench::BenchWindow(error);
  if (window == nullptr) {
    state.SkipWithError(("no display for a GL window: " + error).c_str());
    return;
  }
  auto renderer = Engine::GlRenderer::Create();
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  App::GameScene::GlobalVar::StageNo = static_cast<int>(state.range(0));
  runtime.LoadSceneNow("Preview");
  // The stage is built in the first frame and applies its sky, fog and light colours in the
  // second; the frame is measured as the game shows it.
  runtime.RunFrames(2);
  auto* flyover = Engine::World::FindFirst<App::Shell::StageFlyover>();
  auto* stage = Engine::World::FindFirst<Stage>();
  if (!flyover || !stage) {
    state.SkipWithError("the preview scene did not build its stage");
    return;
  }
  const float distance = BusiestDistance(*stage);
  flyover->JumpTo(distance);
  runtime.RunFrames(1);  // the camera takes its place over the busiest stretch
  Engine::RenderSystem& rendering = Engine::RenderSystem::Current();
  rendering.SetTarget(window->Target());
  const Engine::RenderList list = rendering.Gather();
  const Engine::RenderTarget target = window->Target();
  renderer->Render(list, target);  // uploads outside the timing
  renderer->Finish();
  for (auto _ : state) {
    renderer->Render(list, target);
    renderer->Finish();
  }
  const Engine::RenderTiming timing = Engine::RenderBenchmark::Run(*renderer, list, target, 60);
  state.counters["median_ms"] = timing.MedianMs;
  state.counters["p95_ms"] = timing.P95Ms;
  state.counters["draw_calls"] = timing.LastFrame.DrawCalls;
  state.counters["instances"] = timing.LastFrame.Instances;
  state.counters["triangles"] = timing.LastFrame.Triangles;
  state.counters["distance"] = distance;
}
BENCHMARK(RenderFrame)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
