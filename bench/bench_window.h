// One hidden 720x1280 window with a GL context shared by every rendering benchmark; none when
// the machine has no display or no OpenGL 3.3 (the error says why).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/window.h"

namespace Bench {

inline Engine::Window* BenchWindow(std::string& error) {
  static std::unique_ptr<Engine::Window> window;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    try {
      Engine::WindowOptions options;
      options.Hidden = true;
      options.Vsync = false;
      options.Size = {720, 1280};
      window = Engine::Window::Create(options);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  error = failure;
  return window.get();
}

// The shared window, or none with the benchmark skipped saying why.
inline Engine::Window* BenchWindowOrSkip(benchmark::State& state) {
  std::string error;
  Engine::Window* window = BenchWindow(error);
  if (window == nullptr) state.SkipWithError(("no display for a GL window: " + error).c_str());
  return window;
}

}  // namespace Bench
