// A rendered frame of each stage in a hidden 720x1280 window (under Xvfb: Mesa's llvmpipe),
// on the stage's busiest view (where the most obstacles stand in the 70 units ahead), with
// the stage's sky, fog and light. Reports the median and 95th-percentile frame time and the
// draw calls.
//
// RenderFrame/N: the preview camera over that stretch, the stage alone.
// RenderGameFrame/N: the game scene as a player sees it there: the autoplay bot plays the
// stage up to that stretch (so runners, smashed obstacles' debris and particles, and the HUD
// are in the frame) with the game's own camera.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game/flow/in_game_tutorial.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/stage.h"
#include "app/game/values/global_var.h"
#include "app/shell/preview/stage_flyover.h"
#include "app/shell/program/autoplay_bot.h"
#include "bench/bench_window.h"
#include "bench/render_counters.h"
#include "bench/render_fixtures/render_benchmark.h"
#include "engine/core/startup_hooks.h"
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

// Times the frame the runtime shows now, drawn into the window. With SQUADRUN_BENCH_PICTURES
// set to a folder, the frame is also saved there as NAME-N.png, so that two builds' pictures
// can be compared (tools/picture_rmse.cpp).
void MeasureFrame(benchmark::State& state, Engine::Window& window, float distance, const char* name) {
  auto renderer = Engine::GlRenderer::Create();
  Engine::RenderSystem& rendering = Engine::RenderSystem::Current();
  rendering.SetTarget(window.Target());
  const Engine::RenderList list = rendering.Gather();
  const Engine::RenderTarget target = window.Target();
  Bench::TimeRenderedList(state, *renderer, list, target, 60);
  state.counters["distance"] = distance;
  if (const char* folder = std::getenv("SQUADRUN_BENCH_PICTURES")) {
    renderer->Render(list, target);
    renderer->Screenshot(std::string(folder) + "/" + name + "-" + std::to_string(state.range(0)) + ".png");
  }
}

void RenderFrame(benchmark::State& state) {
  Engine::Window* window = Bench::BenchWindowOrSkip(state);
  if (window == nullptr) return;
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
  MeasureFrame(state, *window, distance, "RenderFrame");
}

// One runtime for every stage: the fader and the sound manager are made once per process.
Engine::Runtime& GameRuntime() {
  static Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  static const bool started = [] {
    runtime.Prefs().SetInt(App::GameScene::Controllers::InGameTutorial::TutorialKey, 1);  // no tutorial pauses
    Engine::StartupHooks::RunAll();
    static std::unique_ptr<std::FILE, int (*)(std::FILE*)> quiet(std::fopen("/dev/null", "w"), &std::fclose);
    App::Shell::AutoplayBot::Create({1 << 30, 0, quiet.get()});
    return true;
  }();
  (void)started;
  return runtime;
}

void RenderGameFrame(benchmark::State& state) {
  Engine::Window* window = Bench::BenchWindowOrSkip(state);
  if (window == nullptr) return;
  Engine::Runtime& runtime = GameRuntime();
  App::GameScene::GlobalVar::StageNo = static_cast<int>(state.range(0));
  runtime.LoadSceneNow("GameScene");
  runtime.RunFrames(2);
  auto* stage = Engine::World::FindFirst<Stage>();
  auto* dolly = Engine::World::FindFirst<App::GameScene::Entities::PlayerUnitDolly>();
  if (!stage || !dolly) {
    state.SkipWithError("the game scene did not build its stage and squad");
    return;
  }
  const float distance = BusiestDistance(*stage);
  constexpr int FrameLimit = 60 * 60 * 5;
  for (int frame = 0; dolly->CurrentDistance() < distance && frame < FrameLimit; ++frame) runtime.RunFrames(1);
  if (dolly->CurrentDistance() < distance) {
    state.SkipWithError("the bot did not reach the busiest stretch");
    return;
  }
  MeasureFrame(state, *window, distance, "RenderGameFrame");
}

BENCHMARK(RenderGameFrame)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderFrame)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
