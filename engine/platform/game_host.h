// Runs a runtime in a window: SDL events feed the primary pointer, the OpenGL renderer draws
// every frame into the letterboxed picture, and while the window is minimised or unfocused
// no frame advances and game time stands still (as a phone game pauses in the background).
// A screenshot run renders a fixed span of game time at exact 1/60 s frames, as fast as it
// can, and saves the last frame.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"

namespace Engine {

struct HostOptions {
  WindowOptions Window;
  // When set: run this many seconds of game time, save the frame as PNG, and stop.
  std::optional<double> ScreenshotSeconds;
  std::string ScreenshotPath;
};

class GameHost {
 public:
  // Opens the window and installs the OpenGL renderer in the runtime; throws
  // std::runtime_error when no window or GL 3.3 context can be had.
  GameHost(Runtime& runtime, const HostOptions& options);
  ~GameHost();

  // Runs until the window closes (or the screenshot is taken).
  void Run();
  Window& GetWindow() { return *_window; }

 private:
  void RunScreenshot();
  Runtime& _runtime;
  HostOptions _options;
  std::unique_ptr<Window> _window;
  class WindowPointerSource;
  std::unique_ptr<WindowPointerSource> _pointer;
};

}  // namespace Engine
