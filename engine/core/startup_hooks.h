// Start-up hooks: functions that modules register at static initialisation and that the
// program runs once per process, after creating the runtime and before the first scene's
// objects are created (so a hook may create persistent objects, such as a screen fader).
// Hooks run in registration order, which across files is the static initialisation order,
// that is not fixed: no hook may rely on another having run.
//
//   void InitializeApplication() { ... }
//   REGISTER_STARTUP_HOOK(InitializeApplication);
#pragma once

#include <functional>
#include <string>

namespace Engine {

class StartupHooks {
 public:
  // Adds a hook; the name only labels it in messages (two hooks may share one). Returns
  // false, with a warning, when start-up has already run.
  static bool Register(std::string name, std::function<void()> hook);
  // Runs every hook once; later calls do nothing. A hook that throws is reported on the log
  // and the others still run.
  static void RunAll();
  static bool HaveRun();
};

}  // namespace Engine

#define ENGINE_STARTUP_CONCAT_INNER(a, b) a##b
#define ENGINE_STARTUP_CONCAT(a, b) ENGINE_STARTUP_CONCAT_INNER(a, b)
#define REGISTER_STARTUP_HOOK(fn) \
  static const bool ENGINE_STARTUP_CONCAT(startupHook_, __COUNTER__) = ::Engine::StartupHooks::Register(#fn, fn)
