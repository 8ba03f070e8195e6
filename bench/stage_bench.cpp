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
// StageBuildLength builds stage 7's settings on synthetic runways of 1,000, 3,000, 10,000 and
// 30,000 units, to show how the cost grows with a course's length. Each iteration builds every
// length in turn, each twice with only the second build timed, so that every timed build follows
// the teardown of its own course, as a retry does. It reports each length's median cost per
// 1,000 units over the iterations (ms_per_1000_at_L), the largest of them over the smallest
// (spread), and the memory a build keeps per 1,000 units (kib_per_1000_at_L). Taken in turn,
// milliseconds apart, the lengths share the state of a shared machine; lengths timed in
// separate runs, seconds apart, moved by up to 1.5 times against each other.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include "app/game/stage/stage.h"
#include "bench/allocation_counter.h"
#include "engine/core/slab_pool.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace {

using App::GameScene::Entities::Stage;

std::size_t BuildAndCommit(Stage& stage) {
  stage.Initialize();
  Engine::PhysicsWorld::Current().CommitAttached();
  return stage.Placements().size();
}

// The first build compiles and caches the templates. Two frames follow, as the game has run many
// before any reload: the first starts the components (and learns which take no Update or
// LateUpdate), the second's fixed step learns which take no FixedUpdate.
template <typename Build>
void WarmUp(Engine::Runtime& runtime, Build build) {
  build();
  runtime.RunFrame(Engine::Time::FixedStep);
  runtime.RunFrame(Engine::Time::FixedStep);
  runtime.Graph().DestroySceneObjects();
}

// Times build(), which returns the stage it made; reports the stage's obstacles.
template <typename Build>
void RunStageBuilds(benchmark::State& state, Engine::Runtime& runtime, Build build) {
  const auto once = [&] { return BuildAndCommit(build()); };
  std::size_t obstacles = 0;
  WarmUp(runtime, [&] { obstacles = once(); });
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
void WriteRunwayOfLength(const Engine::Testing::TempDir& dir, int length, const std::string& fileName) {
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
  dir.Write(fileName, stage.dump());
}

constexpr std::array<int, 4> RunwayLengths{1000, 3000, 10000, 30000};

std::string LengthTemplate(int length) { return fmt::format("Bench/Length{}", length); }

// What a build keeps: the C heap's bytes in use (chunk headers included) and the slots the
// scene's and Bullet's pools hand out.
std::size_t BytesInUse() {
  return mallinfo2().uordblks + Engine::SlabPool::Shared().LiveBytes() + Engine::BulletMemory::Pool().LiveBytes();
}

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void StageBuildLength(benchmark::State& state) {
  const Engine::Testing::TempDir dir;
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  for (const int length : RunwayLengths) {
    const std::string name = fmt::format("Length{}.json", length);
    WriteRunwayOfLength(dir, length, name);
    runtime.Assets().MapFile(LengthTemplate(length) + ".json", dir.Path() / name);
  }
  const auto build = [&](int length) {
    BuildAndCommit(*Engine::Templates::Instantiate(LengthTemplate(length)).GetComponent<Stage>());
  };
  for (const int length : RunwayLengths) WarmUp(runtime, [&] { build(length); });
  std::array<std::vector<double>, RunwayLengths.size()> perThousand;
  std::array<std::size_t, RunwayLengths.size()> bytes{};
  for (auto _ : state) {
    double seconds = 0.0;
    for (std::size_t i = 0; i < RunwayLengths.size(); ++i) {
      build(RunwayLengths[i]);
      runtime.Graph().DestroySceneObjects();
      const std::size_t bytesBefore = BytesInUse();
      const auto start = std::chrono::steady_clock::now();
      build(RunwayLengths[i]);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      bytes[i] = BytesInUse() - bytesBefore;
      runtime.Graph().DestroySceneObjects();
      seconds += took.count();
      perThousand[i].push_back(took.count() * 1e6 / RunwayLengths[i]);
    }
    state.SetIterationTime(seconds);
  }
  std::array<double, RunwayLengths.size()> medians{};
  for (std::size_t i = 0; i < RunwayLengths.size(); ++i) {
    medians[i] = Median(perThousand[i]);
    state.counters[fmt::format("ms_per_1000_at_{}", RunwayLengths[i])] = medians[i];
    state.counters[fmt::format("kib_per_1000_at_{}", RunwayLengths[i])] =
        static_cast<double>(bytes[i]) / 1024.0 * 1000.0 / RunwayLengths[i];
  }
  state.counters["spread"] =
      *std::max_element(medians.begin(), medians.end()) / *std::min_element(medians.begin(), medians.end());
}
BENCHMARK(StageBuildLength)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
