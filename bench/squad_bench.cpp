// The squad running through stage N in a headless runtime holding the stage, the dolly with
// its three runners and the camera follower. Every iteration is a 0.02 s frame, so exactly one
// fixed step runs. SquadStep/N times that step alone: every FixedUpdate (the dolly's move, the
// follower's probe against the runway) and the physics step with its trigger contacts.
// SquadFrame/N times the whole frame around it (animators, tweens, the render list). The squad is
// steered by the stage's answer, so all three runners stay alive and the obstacles of their
// colour burst as in play. At the goal the scene is rebuilt, untimed, and the run starts over,
// so the samples cover the whole track: near its start, with no obstacle behind the squad,
// and near its end, with all of them behind it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/stage.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/runtime/runtime.h"

namespace {

using App::GameScene::Entities::PlayerUnit;
using App::GameScene::Entities::PlayerUnitDolly;
using App::GameScene::Entities::Stage;

using Clock = std::chrono::steady_clock;

// Times the fixed steps of a frame: its object is the scene's first, so its FixedUpdate opens
// the step and its Update, the first after the step (and the Start pass), closes it.
class StepStopwatch final : public Engine::Component {
 public:
  double* seconds = nullptr;

 protected:
  void FixedUpdate() override { _start = Clock::now(); }
  void Update() override { *seconds = std::chrono::duration<double>(Clock::now() - _start).count(); }

 private:
  Clock::time_point _start;
};

// The squad on a freshly built stage, and the swaps of the stage's answer still to make.
class SquadRun {
 public:
  SquadRun(Engine::Runtime& runtime, int stageNo, double& stepSeconds) : _runtime(runtime) {
    runtime.Graph().DestroySceneObjects();
    Engine::World::Create("Step Stopwatch").AddComponent<StepStopwatch>().seconds = &stepSeconds;
    Engine::Templates::Instantiate("Prefabs/Squad");
    _dolly = Engine::World::FindFirst<PlayerUnitDolly>();
    const auto units = PlayerUnit::Create();
    _stage = &Stage::Create(stageNo, nullptr);
    _stage->Initialize();
    _dolly->Initialize(_stage->RunWay(), 20.0f);
    _dolly->LocatePlayerUnits(units);
    _dolly->Run();
    for (const auto& unit : units) unit->Run();
  }

  bool Done() const { return _dolly->DidReachGoal(); }
  int RunnersAlive() const {
    int alive = 0;
    for (const auto& unit : _dolly->GetPlayerUnits()) alive += unit->IsAlive ? 1 : 0;
    return alive;
  }

  // Makes the next swap of the answer once the squad has passed the group before it.
  void Steer() {
    const auto& answer = _stage->Answer();
    while (_record < answer.size() && _swap >= answer[_record].NumSwap) {
      ++_record;
      _swap = 0;
    }
    if (_record >= answer.size() || _dolly->IsAnyUnitMoving()) return;
    if (_record > 0 && _dolly->CurrentDistance() < answer[_record - 1].EndDistance) return;
    const auto& record = answer[_record];
    _dolly->SwapUnitPosition(static_cast<int>(record.GetSwapIndex(_swap, 0)),
                             static_cast<int>(record.GetSwapIndex(_swap, 1)));
    ++_swap;
  }

 private:
  Engine::Runtime& _runtime;
  PlayerUnitDolly* _dolly = nullptr;
  Stage* _stage = nullptr;
  std::size_t _record = 0;
  int _swap = 0;
};

// Runs the squad through the stage over and over; stepOnly times the fixed step alone.
void RunSquad(benchmark::State& state, bool stepOnly) {
  const int stageNo = static_cast<int>(state.range(0));
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  double step = 0.0;
  auto run = std::make_unique<SquadRun>(runtime, stageNo, step);
  runtime.RunFrame(Engine::Time::FixedStep);  // every component started
  int laps = 0;
  int alive = 3;
  for (auto _ : state) {
    run->Steer();
    const Clock::time_point frameStart = Clock::now();
    runtime.RunFrame(Engine::Time::FixedStep);
    const double frame = std::chrono::duration<double>(Clock::now() - frameStart).count();
    state.SetIterationTime(stepOnly ? step : frame);
    if (run->Done()) {
      alive = std::min(alive, run->RunnersAlive());
      ++laps;
      run.reset();
      run = std::make_unique<SquadRun>(runtime, stageNo, step);
      runtime.RunFrame(Engine::Time::FixedStep);
    }
  }
  state.counters["laps"] = laps;
  state.counters["alive"] = laps > 0 ? alive : run->RunnersAlive();
}

void SquadStep(benchmark::State& state) { RunSquad(state, true); }
void SquadFrame(benchmark::State& state) { RunSquad(state, false); }

BENCHMARK(SquadStep)
    ->DenseRange(1, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(SquadFrame)
    ->DenseRange(1, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
