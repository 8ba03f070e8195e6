/*
 * Runs step routines from their start to their end. Start lists a new state and runs it to its
 * first wait; ResumeReady then tests each listed wait once a pass and resumes those that are over.
 * Stopping only sets a flag, and Prune drops the entry at the end of a pass.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>

#include "engine/core/service.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// Game time is summed from frame deltas; allow for the rounding of that sum.
constexpr double TimeTolerance = 1e-7;

bool IsReady(const RoutineWait& wait) {
  // No wait ends in the frame it began, so even zero seconds last one frame.
  if (Time::FrameCount() <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case Routine::WaitAwaiter::Kind::Frame:
      return true;
    case Routine::WaitAwaiter::Kind::Seconds:
      return Time::Now() + TimeTolerance >= wait.resumeAt;
    case Routine::WaitAwaiter::Kind::Other: {
      auto other = wait.other.lock();
      // An awaited routine whose state is already freed counts as finished.
      return !other || other->done || other->stopped;
    }
  }
  return true;
}

}  // namespace

void RoutineScheduler::Run(RoutineState& state) {
  state.leaf.resume();
  // The exchange clears the error, so it is thrown only once.
  if (state.done && state.error) std::rethrow_exception(std::exchange(state.error, nullptr));
}

RoutineHandle RoutineScheduler::Start(Object& owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->root = routine.Release();
  if (!state->root) {
    state->done = true;
    return RoutineHandle(state);
  }
  state->root.promise().state = state.get();
  state->leaf = state->root;
  state->owner = Ref<Object>(&owner);
  // Listed before it runs, so routines started by its first step come after it.
  _routines.push_back(state);
  Run(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::ResumeReady() {
  // Resumed routines may start others and grow _routines, so the loop walks a copy; newcomers wait
  // for the next pass.
  const auto snapshot = _routines;
  for (const auto& state : snapshot) {
    if (state->done || state->stopped) continue;
    if (!state->owner || state->owner->IsDestroying()) {
      state->stopped = true;
      continue;
    }
    if (IsReady(state->wait)) Run(*state);
  }
  Prune();
}

void RoutineScheduler::StopAll(const Object& owner) {
  for (const auto& state : _routines) {
    if (state->owner.Get() == &owner) state->stopped = true;
  }
}

void RoutineScheduler::Prune() {
  std::erase_if(_routines,
                [](const auto& s) { return s->done || s->stopped || !s->owner || s->owner->IsDestroying(); });
}

RoutineHandle StartRoutine(Object& owner, Routine routine) {
  return Service<RoutineScheduler>::Get().Start(owner, std::move(routine));
}

}  // namespace Engine
