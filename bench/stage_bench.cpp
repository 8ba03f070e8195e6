// Building a stage as the game scene does at its start: spawn stage N and initialise it
// (measure the runway, build its meshes and collider, generate the course, place buildings
// and clouds) in a headless runtime over the project's assets, up to the point where the
// physics world holds every collider. The scene is torn down, untimed, between iterations;
// templates, materials and meshes stay cached, and the frame knows which component types take
// no per-frame hooks (two frames run after the first build), as across the reloads of the game
// scene.
//
// StageTeardown/N times the other half, taking stage N's scene down as a reload of the game
// scene does (every component leaves its live lists, every collider the physics world).
//
// Each reports the heap allocations of one build (allocations).
//
// StageBuildLength/L builds stage 7's settings on a synthetic runway of L units, to show how
// the cost grows with a course's length.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game/stage/stage.h"
#include "bench/allocation_counter.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace {

using App::GameScene::Entities::Stage;

// Times build(), which returns the stage it made; reports the stage's obstacles.
template <typename Build>
void RunStageBuilds(benchmark::State& state, Engine::Runtime& runtime, Build build) {
  const auto once = [&] {
    Stage& stage = build();
    stage.Initialize();
    Engine::PhysicsWorld::Current().CommitAttached();
    return stage.Placements().size();
  };
  // The first build compiles and caches the templates.
  const std::size_t obstacles = once();
  // Two frames, as the game has run many before any reload: the first starts the components
  // (and learns which take no Update or LateUpdate), the second's fixed step learns which
  // take no FixedUpdate.
  runtime.RunFrame(Engine::Time::FixedStep);
  runtime.RunFrame(Engine::Time::FixedStep);
  runtime.Graph().DestroySceneObjects();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = Bench::AllocationCount();
    benchmark::DoNotOptimize(once());
    allocations += Bench::AllocationCount() - before;
    state.PauseTiming();
    runtime.Graph().DestroySceneObjects();
    state.ResumeTiming();
  }
  state.counters["obstacles"] = static_cast<double>(obstacles);
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void StageBuild(benchmark::State& state) {
  const int stageNo = static_cast<int>(state.range(0));
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  RunStageBuilds(state, runtime, [&]() -> Stage& { return Stage::Create(stageNo, nullptr); });
}
BENCHMARK(StageBuild)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void StageTeardown(benchmark::State& state) {
  const int stageNo = static_cast<int>(state.range(0));
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  for (auto _ : state) {
    state.PauseTiming();
    Stage::Create(stageNo, nullptr).Initialize();
    Engine::PhysicsWorld::Current().CommitAttached();
    state.ResumeTiming();
    runtime.Graph().DestroySceneObjects();
  }
}
BENCHMARK(StageTeardown)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Stage 7's template with its runway replaced by a gently winding one of the given length:
// control points 12.5 units apart, as on the real stages, an odd number of them (each
// segment takes three, sharing its ends with its neighbours), in a folder of its own.
void WriteRunwayOfLength(const Engine::Testing::TempDir& dir, int length) {
  std::ifstream in(std::string(SQUADRUN_ASSETS) + "/Prefabs/Stages/Stage7.json");
  nlohmann::json stage = nlohmann::json::parse(in);
  nlohmann::json& runWay = stage["children"][0];
  nlohmann::json points = nlohmann::json::array();
  nlohmann::json path = nlohmann::json::array();
  constexpr float Spacing = 12.5f;
  const int segments = static_cast<int>(std::ceil(static_cast<float>(length) / (2.0f * Spacing)));
  for (int i = 0; i <= 2 * segments; ++i) {
    const float z = static_cast<float>(i) * Spacing;
    const std::string name = fmt::format("P{}", i);
    points.push_back({{"name", name},
                      {"position", {30.0f * std::sin(z / 150.0f), 0.0f, z}},
                      {"components", {{{"type", "RunWayPath"}}}}});
    path.push_back({{"ref", fmt::format("RunWay/{}", name)}});
  }
  runWay["children"] = points;
  runWay["components"][0]["_path"] = path;
  dir.Write("LongStage.json", stage.dump());
}

void StageBuildLength(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const Engine::Testing::TempDir dir;
  WriteRunwayOfLength(dir, length);
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  runtime.Assets().MapFile("Bench/LongStage.json", dir.Path() / "LongStage.json");
  RunStageBuilds(state, runtime,
                 [&]() -> Stage& { return *Engine::Templates::Instantiate("Bench/LongStage").GetComponent<Stage>(); });
  // Seconds per iteration times 10^6 / length: milliseconds per 1,000 units.
  state.counters["ms_per_1000_units"] = benchmark::Counter(static_cast<double>(state.iterations()) * length / 1e6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StageBuildLength)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
