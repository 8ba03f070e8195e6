/*
 * Keeps named functions in one process-wide list and runs them in order a single time. The flag
 * that stops a second run also closes the list to later registrations.
 */
#include "engine/core/startup_hooks.h"

#include <exception>

#include "engine/core/log.h"

namespace Engine {
namespace {

struct Hook {
  std::string name;
  std::function<void()> run;
};

// Function-local so that registrations from any file's static initialisation find it built.
struct Registry {
  std::vector<Hook> hooks;
  bool ran = false;
};

Registry& Hooks() {
  static Registry registry;
  return registry;
}

}  // namespace

bool StartupHooks::Register(std::string name, std::function<void()> hook) {
  Registry& r = Hooks();
  if (r.ran) {
    Log::Warningf("start-up hook '{}' was registered after start-up and does not run", name);
    return false;
  }
  r.hooks.push_back({std::move(name), std::move(hook)});
  return true;
}

void StartupHooks::RunAll() {
  Registry& r = Hooks();
  if (r.ran) return;
  // Set before the loop, so a hook that calls RunAll returns at once, and one that calls Register
  // is refused instead of growing the vector being iterated.
  r.ran = true;
  for (const Hook& h : r.hooks) {
    try {
      h.run();
    } catch (const std::exception& e) {
      Log::Errorf("start-up hook '{}' failed: {}", h.name, e.what());
    }
  }
}

bool StartupHooks::HaveRun() { return Hooks().ran; }

}  // namespace Engine
