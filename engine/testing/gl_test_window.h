// Test support for tests that draw with OpenGL: one hidden window per test process, opened on
// first use and kept to the end (closing it unloads the GL driver, whose leftovers would then
// read as leaks). LeakSanitizer's exit check stops every thread of the process; with Mesa's
// llvmpipe threads running its tracer was seen to crash ("Tracer caught signal 11"), so a test
// process that opened a GL window skips that check. CTest runs each test in its own process:
// every other test keeps the leak check.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"

namespace Engine::Testing {

inline bool& GlWindowOpened() {
  static bool opened = false;
  return opened;
}

// True once a GL 3.3 context is current; otherwise false with the reason.
inline bool OpenGlTestWindow(std::string& reason) {
  // volatile keeps the store, so the leak checker sees the window as held.
  static Window* volatile window = nullptr;
  static std::string failure;
  if (window == nullptr && failure.empty()) {
    try {
      WindowOptions options;
      options.Hidden = true;
      options.Vsync = false;
      options.Size = {90, 160};
      window = Window::Create(options).release();
      GlWindowOpened() = true;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  reason = failure;
  return window != nullptr;
}

// The process's GL renderer (no multisampling) on the test window; none with the reason.
inline GlRenderer* TestGlRenderer(std::string& reason) {
  // Kept to the end like the window; volatile keeps the store for the leak checker.
  static GlRenderer* volatile renderer = nullptr;
  static std::string failure;
  if (renderer == nullptr && failure.empty() && OpenGlTestWindow(failure)) {
    try {
      renderer = GlRenderer::Create({0}).release();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  reason = failure;
  return renderer;
}

}  // namespace Engine::Testing
