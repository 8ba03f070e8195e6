// One hidden 720x1280 window with a GL context shared by every rendering benchmark; none when
// the machine has no display or no OpenGL 3.3 (the error says why).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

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

}  // namespace Bench
