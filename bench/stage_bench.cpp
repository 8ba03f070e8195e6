// Building a stage as the game scene does at its start: spawn stage N and initialise it
// (measure the runway, build its meshes and collider, generate the course, place buildings
// and clouds) in a headless runtime over the project's assets. The scene is torn down,
// untimed, between iterations; templates, materials and meshes stay cached, as they do
// across the reloads of the game scene.
#include <benchmark/benchmark.h>

#include "app/game/stage/stage.h"
#include "engine/runtime/runtime.h"

namespace {

void StageBuild(benchmark::State& state) {
  const int stageNo = static_cast<int>(state.range(0));
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  const auto build = [&] {
    App::GameScene::Entities::Stage& stage = App::GameScene::Entities::Stage::Create(stageNo, nullptr);
    stage.Initialize();
    return stage.Placements().size();
  };
  // The first build compiles and caches the templates.
  const std::size_t obstacles = build();
  runtime.Graph().DestroySceneObjects();
  for (auto _ : state) {
    benchmark::DoNotOptimize(build());
    state.PauseTiming();
    runtime.Graph().DestroySceneObjects();
    state.ResumeTiming();
  }
  state.counters["obstacles"] = static_cast<double>(obstacles);
}
BENCHMARK(StageBuild)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
