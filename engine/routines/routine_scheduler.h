// Resumes step routines once per frame and stops those whose owner is gone.
#pragma once

#include <memory>
#include <vector>

#include "engine/routines/routine.h"

namespace Engine {

class RoutineScheduler {
 public:
  // Runs the routine at once up to its first wait.
  RoutineHandle Start(Object& owner, Routine routine);
  // Resumes every routine whose wait is over; rethrows the first error a routine raised.
  void ResumeReady();
  // Stops every routine of the owner.
  void StopAll(const Object& owner);
  std::size_t Count() const { return _routines.size(); }

 private:
  static void Run(RoutineState& state);
  void Prune();
  std::vector<std::shared_ptr<RoutineState>> _routines;
};

// Starts a routine on the current runtime, owned by the given object.
RoutineHandle StartRoutine(Object& owner, Routine routine);

}  // namespace Engine
