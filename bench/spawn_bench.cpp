// Spawning and destroying a 100-object template: the cost every stage build, burst and
// runner spawn pays.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace {

// Measures a spawn and destroy round trip of a template written as JSON text into the test
// runtime's assets. The probe component gives each object a number and a reference to read through
// ReadFields. SpawnTemplate instantiates the template once before timing, then repeats the cycle
// without running frames in between.
class BenchProbe : public Engine::Component {
 public:
  float speed = 0.0f;
  Engine::Ref<Engine::SceneObject> target;
  void ReadFields(Engine::FieldReader& r) override {
    r.Read("speed", speed);
    r.Read("target", target);
  }
};
REGISTER_COMPONENT(BenchProbe, "BenchProbe");

// Builds 99 children under one root, which makes the 100 objects that SpawnTemplate counts as
// items per iteration.
std::string HundredObjectTemplate() {
  std::string children;
  for (int i = 0; i < 99; ++i) {
    if (i) children += ",";
    children +=
        R"({"name": "Part)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
        R"(, 0, 0], "rotation": [0, 90, 0], "components": [{"type": "BenchProbe", "speed": 2.5, "target": {"ref": ""}}]})";
  }
  return R"({"name": "Crowd", "components": [{"type": "BenchProbe"}], "children": [)" + children + "]}";
}

void SpawnTemplate(benchmark::State& state) {
  Engine::Testing::TestRuntime env;
  env.assets.Write("Prefabs/Crowd.json", HundredObjectTemplate());
  Engine::Templates::Instantiate("Prefabs/Crowd");  // parse and cache outside the loop
  env.runtime.RunFrames(1);
  for (auto _ : state) {
    Engine::SceneObject& crowd = Engine::Templates::Instantiate("Prefabs/Crowd");
    Engine::World::Destroy(crowd);
    // Flushing inside the loop charges the removal to the iteration that spawned the crowd, rather
    // than letting destroyed objects pile up.
    env.runtime.Graph().FlushDestroyed();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(SpawnTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
