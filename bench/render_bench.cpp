// Rendering cost of the reference scene (runway, obstacle rows, towers, sky, fog, particles)
// in a hidden 720x1280 window: the OpenGL renderer with and without multisampling, and the
// frame planning alone (what the null renderer does every headless frame), and the empty
// frame: the clear, and the swap.
#include <memory>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "bench/render_counters.h"
#include "bench/render_fixtures/demo_scene.h"
#include "bench/render_fixtures/render_benchmark.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"

namespace {

// Argument: multisampling samples (0 for none).
void RenderDemoFrame(benchmark::State& state) {
  Engine::Window* window = Bench::BenchWindowOrSkip(state);
  if (window == nullptr) return;
  std::unique_ptr<Engine::GlRenderer> renderer;
  try {
    renderer = Engine::GlRenderer::Create({static_cast<int>(state.range(0))});
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const Engine::RenderTarget target = window->Target();
  const Engine::RenderList list = Engine::DemoScene::Build(target.Picture.Aspect());
  Bench::TimeRenderedList(state, *renderer, list, target, 30);
}
BENCHMARK(RenderDemoFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame's fixed cost: an empty list (the picture cleared to the fog colour), waited for;
// argument 1 also swaps the window, as the game does every frame.
void RenderEmptyFrame(benchmark::State& state) {
  Engine::Window* window = Bench::BenchWindowOrSkip(state);
  if (window == nullptr) return;
  auto renderer = Engine::GlRenderer::Create();
  const Engine::RenderTarget target = window->Target();
  const Engine::RenderList list;
  const bool swap = state.range(0) == 1;
  for (auto _ : state) {
    renderer->Render(list, target);
    if (swap) window->SwapBuffers();
    renderer->Finish();
  }
  Bench::SetFrameCounters(state, renderer->LastFrame());
}
BENCHMARK(RenderEmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void RenderDemoPlan(benchmark::State& state) {
  Engine::NullRenderer renderer;
  const Engine::RenderTarget target{720, 1280, {0, 0, 720, 1280}};
  const Engine::RenderList list = Engine::DemoScene::Build(target.Picture.Aspect());
  for (auto _ : state) renderer.Render(list, target);
  Bench::SetFrameCounters(state, renderer.LastFrame());
}
BENCHMARK(RenderDemoPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
