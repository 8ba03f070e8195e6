// Tearing down one parent with many colliding children must stay linear in the number of
// children: compare the per-child rates across sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace {

// Builds a flat template of trigger boxes spaced 3 units apart along x, then times only its
// destruction. Each iteration spawns a fresh parent and runs one frame with the clock paused, then
// resumes it for Destroy and the flush that follows.
std::string WideTemplate(int children) {
  std::string text = R"({"name": "Wide", "children": [)";
  for (int i = 0; i < children; ++i) {
    if (i) text += ",";
    text += R"({"name": "C", "position": [)" + std::to_string(i * 3) +
            R"(, 0, 0], "components": [{"type": "BoxCollider", "_isTrigger": true}]})";
  }
  return text + "]}";
}

void WideTemplateTeardown(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  Engine::Testing::TestRuntime env;
  env.assets.Write("Prefabs/Wide.json", WideTemplate(children));
  for (auto _ : state) {
    state.PauseTiming();
    Engine::SceneObject& wide = Engine::Templates::Instantiate("Prefabs/Wide");
    env.runtime.RunFrames(1);
    state.ResumeTiming();
    Engine::World::Destroy(wide);
    env.runtime.Graph().FlushDestroyed();
  }
  // Counting children as items turns the result into a per-child rate, so 5,000 and 20,000 compare
  // directly.
  state.SetItemsProcessed(state.iterations() * children);
}
// The fixed five iterations also bound the untimed spawning.
BENCHMARK(WideTemplateTeardown)->Arg(5'000)->Arg(20'000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
