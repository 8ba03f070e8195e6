// One fixed step of a course's physics: 500 obstacle triggers standing on a 1000-triangle
// road mesh, and three runner capsules (kinematic colliders) carried through them at 20
// units per second by their dolly, with trigger reports to a component on each runner.
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_factory.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace Engine;

constexpr int Obstacles = 500;
constexpr float CourseLength = 250.0f;
constexpr float Lanes[] = {-1.75f, 0.0f, 1.75f};

class EntryCounter : public Component {
 public:
  int entries = 0;
  void OnTriggerEnter(Collider&) override { ++entries; }
};

void PhysicsStep(benchmark::State& state) {
  Runtime runtime(RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  SceneObject& road = World::Create("Road");
  road.SetLayer(Layers::RunWaySurface);
  // 501 rows of two vertices: 500 quads, 1000 triangles.
  road.AddComponent<MeshCollider>().SetMesh(MeshFactory::Strip(6, 0, CourseLength, CourseLength / 500));
  for (int i = 0; i < Obstacles; ++i) {
    SceneObject& obstacle = World::Create("Obstacle");
    obstacle.GetNode().SetPosition({Lanes[i % 3], 0.6f, 1.0f + static_cast<float>(i / 3) * 1.45f});
    auto& box = obstacle.AddComponent<BoxCollider>();
    box.SetSize({1.2f, 1.2f, 0.5f});
    box.SetTrigger(true);
  }
  SceneObject& dolly = World::Create("Dolly");
  std::vector<EntryCounter*> counters;
  for (float x : Lanes) {
    SceneObject& runner = World::Create("Runner", &dolly.GetNode());
    runner.GetNode().SetLocalPosition({x, 1.0f, 0.0f});
    runner.AddComponent<CapsuleCollider>().SetSize(0.4f, 1.8f);
    counters.push_back(&runner.AddComponent<EntryCounter>());
  }
  PhysicsWorld& physics = PhysicsWorld::Current();
  float z = 0.0f;
  for (auto _ : state) {
    z += 20.0f * Time::FixedStep;
    if (z > CourseLength) z = 0.0f;
    dolly.GetNode().SetPosition({0.0f, 0.0f, z});
    physics.FixedStep(Time::FixedStep);
  }
  int entries = 0;
  for (const EntryCounter* c : counters) entries += c->entries;
  state.counters["entriesPerStep"] =
      benchmark::Counter(static_cast<double>(entries) / static_cast<double>(state.iterations()));
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
