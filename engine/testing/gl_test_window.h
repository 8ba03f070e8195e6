// Test support for tests that open a GL window. LeakSanitizer's exit check stops every
// thread of the process; with Mesa's llvmpipe threads running its tracer was seen to crash
// ("Tracer caught signal 11"), so a test process that opened a GL window skips that check.
// CTest runs each test in its own process: every other test keeps the leak check.
#pragma once

namespace Engine::Testing {

inline bool& GlWindowOpened() {
  static bool opened = false;
  return opened;
}

}  // namespace Engine::Testing
