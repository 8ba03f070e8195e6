// PlayFrame/N: one headless frame of play on stage N, as the game runs it: the "GameScene"
// scene with its HUD, the process-wide fader and sound manager, and the autoplay bot steering
// the squad through the obstacles by real pointer swipes. A frame is the exact 1/60 s headless
// frame (fixed steps, Start, Update, routines, tweens, LateUpdate with the camera brain, the
// HUD's count-up), without a plan for the renderer that nobody watches; only frames of the
// play state are timed. At the clear the scene is reloaded on the
// same stage, untimed, so the samples cover the whole track.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/values/global_var.h"
#include "app/shell/program/autoplay_bot.h"
#include "bench/bench_window.h"
#include "bench/render_fixtures/render_benchmark.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/world.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace {

using App::GameScene::GlobalVar;
using App::GameScene::Controllers::GameSceneController;
using App::GameScene::Controllers::InGameTutorial;
using App::GameScene::Controllers::States::GameState;
using Clock = std::chrono::steady_clock;

constexpr double Frame = 1.0 / 60.0;

// One runtime for every stage: start-up hooks (fader, sound manager) run once per process.
class PlayBench {
 public:
  static PlayBench& Get() {
    static PlayBench bench;
    return bench;
  }

  // Runs untimed frames until stage N is in play, reloading it when it ended.
  void ReachPlay(int stageNo) {
    for (int guard = 0; guard < 100000; ++guard) {
      auto* controller = Engine::World::FindFirst<GameSceneController>();
      const bool onStage = controller != nullptr && GlobalVar::StageNo == stageNo;
      if (onStage && dynamic_cast<GameState*>(controller->CurrentState()) != nullptr && !_ended) return;
      if (!onStage || _ended) {
        GlobalVar::StageNo = stageNo;
        _runtime.LoadSceneNow("GameScene");
        _ended = false;
      }
      _runtime.RunFrame(Frame);
    }
  }

  // Times one frame; notes when play has ended in it.
  double TimedFrame() {
    const Clock::time_point start = Clock::now();
    _runtime.RunFrame(Frame);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    auto* controller = Engine::World::FindFirst<GameSceneController>();
    _ended = controller == nullptr || dynamic_cast<GameState*>(controller->CurrentState()) == nullptr;
    return seconds;
  }

 private:
  PlayBench() : _runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true, false}) {
    _runtime.Prefs().SetInt(InGameTutorial::TutorialKey, 1);  // play, not the tutorial's pauses
    Engine::StartupHooks::RunAll();
    _quiet.reset(std::fopen("/dev/null", "w"));
    App::Shell::AutoplayBot::Create({INT_MAX, 0, _quiet.get()});
  }

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  Engine::Runtime _runtime;
  std::unique_ptr<std::FILE, FileCloser> _quiet;
  bool _ended = false;
};

void PlayFrame(benchmark::State& state) {
  const int stageNo = static_cast<int>(state.range(0));
  PlayBench& bench = PlayBench::Get();
  for (auto _ : state) {
    bench.ReachPlay(stageNo);
    state.SetIterationTime(bench.TimedFrame());
  }
}

void PlayRenderFrame(benchmark::State& state) {
  Engine::Window* window = Bench::BenchWindowOrSkip(state);
  if (window == nullptr) return;
  const int stageNo = static_cast<int>(state.range(0));
  auto renderer = Engine::GlRenderer::Create();
  PlayBench& bench = PlayBench::Get();
  Engine::RenderSystem& rendering = Engine::RenderSystem::Current();
  const Engine::RenderTarget target = window->Target();
  rendering.SetTarget(target);
  std::vector<double> frameMs;
  for (auto _ : state) {
    bench.ReachPlay(stageNo);
    bench.TimedFrame();
    const Clock::time_point start = Clock::now();
    renderer->Render(rendering.Gather(), target);
    renderer->Finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    frameMs.push_back(seconds * 1000.0);
  }
  const Engine::RenderTiming timing = Engine::RenderBenchmark::Summarize(frameMs);
  state.counters["median_ms"] = timing.MedianMs;
  state.counters["p95_ms"] = timing.P95Ms;
  state.counters["draw_calls"] = renderer->LastFrame().DrawCalls;
  state.counters["ui_passes"] = renderer->LastFrame().UiPasses;
}

BENCHMARK(PlayFrame)
    ->DenseRange(1, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PlayRenderFrame)->DenseRange(1, 7)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
