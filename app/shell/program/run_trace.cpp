/*
 * Reads the running game's state through the runtime, the globals and the squad's dolly, and turns
 * successive snapshots into counters and a running hash. `Sample` takes a snapshot, compares it
 * with the previous one to spot events, folds it into the hash and then keeps it as the new
 * previous one. `Summary` prints the last snapshot with those totals, so it describes the run only
 * up to the latest `Sample` call.
 */
#include "app/shell/program/run_trace.h"

#include <cstring>

#include <fmt/format.h>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/prepare_state.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {

namespace {

using namespace App::GameScene;
using namespace App::GameScene::Controllers::States;

// A null state fails every cast and gives None, as does a state of another type.
RunState::GamePhase PhaseOf(const AbstractState* state) {
  if (dynamic_cast<const PrepareState*>(state)) return RunState::GamePhase::Prepare;
  if (dynamic_cast<const GameState*>(state)) return RunState::GamePhase::Play;
  if (dynamic_cast<const ClearState*>(state)) return RunState::GamePhase::Clear;
  if (dynamic_cast<const GameOverState*>(state)) return RunState::GamePhase::GameOver;
  return RunState::GamePhase::None;
}

// FNV-1a over raw bytes, advancing the caller's hash in place. Values passed to the template must
// have no padding or pointers, or equal states could hash differently.
class Fnv {
 public:
  explicit Fnv(std::uint64_t& hash) : _hash(hash) {}
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) _hash = (_hash ^ b) * 1099511628211ull;
  }
  void Add(const std::string& text) {
    for (char c : text) Add(c);
    // The terminator keeps neighbouring strings apart: "ab" then "c" must not hash like "a" then
    // "bc".
    Add('\0');
  }

 private:
  std::uint64_t& _hash;
};

}  // namespace

RunState RunState::Current() {
  RunState s;
  Engine::Runtime& runtime = Engine::Runtime::Current();
  s.Frame = Engine::Time::FrameCount();
  s.Scene = runtime.SceneName();
  s.SceneLoad = runtime.SceneLoads();
  s.Stage = GlobalVar::StageNo;
  s.Score = GlobalVar::Score;
  s.Fader =
      Pavobox::UserInterfaces::ScreenFader::Exists() ? Pavobox::UserInterfaces::ScreenFader::Instance().Alpha() : -1.0f;
  if (const auto* controller = Engine::World::FindFirst<Controllers::GameSceneController>()) {
    s.Phase = PhaseOf(controller->CurrentState());
  }
  const Context* context = Context::Instance();
  const Entities::PlayerUnitDolly* dolly = context ? context->Dolly.Get() : nullptr;
  if (dolly != nullptr) {
    s.Distance = dolly->CurrentDistance();
    const auto& units = dolly->GetPlayerUnits();
    for (int slot = 0; slot < 3; ++slot) {
      // The index in `units` is the runner's number: if `units[2]` stands in slot 0, `Slots[0]`
      // becomes 2. An empty slot keeps -1.
      const Entities::PlayerUnit* unit = dolly->UnitInSlot(slot);
      for (int i = 0; i < 3; ++i) {
        if (unit != nullptr && units[i].Get() == unit) s.Slots[slot] = i;
      }
    }
    for (int i = 0; i < 3; ++i) s.Alive[i] = units[i].Get() != nullptr && units[i]->IsAlive;
  }
  return s;
}

void RunTrace::Sample() {
  RunState s = RunState::Current();
  if (_sampled && s.Frame == _last.Frame) return;
  // Snapshots are compared only within one scene load, so a reload's fresh squad is not taken for
  // a swap.
  if (_sampled && s.SceneLoad == _last.SceneLoad) {
    // An equal alive count is required because losing a runner can change the slots too; going
    // from 3 alive to 1 adds two throws and no swap.
    if (s.Slots != _last.Slots && s.AliveCount() == _last.AliveCount()) ++_swaps;
    if (s.AliveCount() < _last.AliveCount()) _thrown += _last.AliveCount() - s.AliveCount();
    if (s.Phase == RunState::GamePhase::Clear && _last.Phase != RunState::GamePhase::Clear) ++_clears;
  }
  if (_sampled && s.SceneLoad != _last.SceneLoad && _last.Phase == RunState::GamePhase::GameOver &&
      s.Scene == Controllers::GameSceneController::SceneName) {
    ++_retries;
  }
  // The hash depends on the order of these calls, and `SceneLoad` is left out of it.
  Fnv fold(_hash);
  fold.Add(s.Frame);
  fold.Add(s.Scene);
  fold.Add(s.Stage);
  fold.Add(s.Score);
  fold.Add(static_cast<int>(s.Phase));
  fold.Add(s.Slots);
  fold.Add(s.Alive);
  fold.Add(s.Distance);
  fold.Add(s.Fader);
  // Moving empties `s`, so this must follow the comparisons and the folding.
  _last = std::move(s);
  _sampled = true;
}

// Recordings store this text as their end state, so changing the format makes older ones mismatch
// on replay.
std::string RunTrace::Summary() const {
  const RunState& s = _last;
  return fmt::format(
      "frame {}, scene {}, stage {}, score {}, slots {} {} {}, alive {}; {} swaps, {} thrown, {} clears, {} retries; "
      "trace {:016x}",
      s.Frame, s.Scene, s.Stage, s.Score, s.Slots[0], s.Slots[1], s.Slots[2], s.AliveCount(), _swaps, _thrown, _clears,
      _retries, _hash);
}

}  // namespace App::Shell
