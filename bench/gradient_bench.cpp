// The gradient effect on a 200-character label, per character: the effect's pass alone as a
// rebuild of the label runs it (GradientRebuild, goal under 50 µs with no allocation), and the
// whole rebuild of the label's vertices with its text layout (LabelRebuildWithGradient).
// Both count the heap allocations of their loop.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocation_counter.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"
#include "kit/effects/gradient_color.h"

namespace {

struct GradientLabel {
  GradientLabel() {
    std::string line;
    for (int i = 0; i < 200; ++i) line += static_cast<char>('A' + i % 26);
    text.SetText(line);
    gradient.SetColorTop({1.0f, 0.9f, 0.2f, 1.0f});
    gradient.SetColorBottom({1.0f, 0.3f, 0.1f, 1.0f});
    gradient.SetColorRight({0.6f, 0.6f, 1.0f, 1.0f});
    gradient.SetSplitTextGradient(true);
  }
  Engine::Testing::TestRuntime env;
  Engine::SceneObject& object = Engine::World::Create("Title");
  Engine::Text& text = object.AddComponent<Engine::Text>();
  Pavobox::Effects::GradientColor& gradient = object.AddComponent<Pavobox::Effects::GradientColor>();
  const Engine::UiMeshContext context{{{0, 0}, {8000, 100}}, 1.0f};
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["AllocationsPerIteration"] =
      static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void GradientRebuild(benchmark::State& state) {
  GradientLabel label;
  const Engine::UiMesh plain = [&] {
    label.gradient.SetEnabled(false);
    Engine::UiMesh mesh = label.text.Mesh(label.context);
    label.gradient.SetEnabled(true);
    return mesh;
  }();
  Engine::UiMesh mesh = plain;
  label.gradient.ModifyMesh(mesh);  // the pool's list grows to the label's size once
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    mesh.Vertices.assign(plain.Vertices.begin(), plain.Vertices.end());
    label.gradient.ModifyMesh(mesh);
    benchmark::DoNotOptimize(mesh.Vertices.data());
  }
  ReportAllocations(state, before);
  state.counters["Vertices"] = static_cast<double>(plain.Vertices.size());
}
BENCHMARK(GradientRebuild)->Unit(benchmark::kMicrosecond);

void LabelRebuildWithGradient(benchmark::State& state) {
  GradientLabel label;
  label.text.Mesh(label.context);
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    label.text.SetVerticesDirty();
    benchmark::DoNotOptimize(label.text.Mesh(label.context).Vertices.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(LabelRebuildWithGradient)->Unit(benchmark::kMicrosecond);

}  // namespace
