// Runs a runtime in a window: SDL events feed the primary pointer, the OpenGL renderer draws
// every frame into the window's picture (ScreenLayout), and while the window is minimised or unfocused
// no frame advances and game time stands still (as a phone game pauses in the background).
// The runtime hears of each change (Runtime::SetFocused), and a loss is followed by one frame
// without time, so the game can show its own pause before the frames stop.
// In a browser the frames are driven by its animation frame instead of a loop, and a hidden
// tab pauses the same way. A screenshot run renders a fixed span of game time at exact 1/60 s frames, as fast as it
// can, and saves the last frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/frame_time_log.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/runtime/runtime.h"

namespace Engine {

struct HostOptions {
  WindowOptions Window;
  // When set: run this many seconds of game time, save the frame as PNG, and stop.
  std::optional<double> ScreenshotSeconds;
  std::string ScreenshotPath;
  // When set (and no screenshot is asked for): play in real time until game time reaches it.
  std::optional<double> StopAfterSeconds;
  // When set: the run also ends once this says so (checked after every frame).
  std::function<bool()> Finished;
  // When set: every frame advances exactly 1/60 s of game time, however long it took, and
  // frames come as fast as they can (in a browser, at its animation frames).
  bool ExactFrames = false;
  // When set: every frame's time is logged, written there as CSV at the end, and summed up
  // on standard output (see FrameTimeLog).
  std::string FrameTimesPath;
};

class GameHost {
 public:
  // Opens the window, makes it the runtime's pointer source and installs the OpenGL renderer;
  // throws std::runtime_error when no window or GL 3.3 context can be had. Made before the
  // first scene loads, so that its canvases see the window's screen size.
  GameHost(Runtime& runtime, const HostOptions& options);
  ~GameHost();

  // Draws the scene loaded by then once, unseen, then runs until the window closes, the screenshot is taken or game
  // time reaches StopAfterSeconds. In a browser it hands the frames to the page's animation frames and returns at once:
  // the runtime and the host must then outlive their owner, for the page's lifetime.
  void Run();
  Window& GetWindow() { return *_window; }

 private:
  enum class FrameResult { Drawn, Paused, Closed };
  FrameResult Frame(int targetFrameRate);
  // A frame of no time, drawn: what the game shows as the player leaves.
  void StillFrame();
  void ShowFirstFrame();
  // One draw of the renderers' warm-up (GlRenderer::Warm), before each frame after the first
  // shown until all are drawn: the driver builds each pipeline there, a few milliseconds a
  // frame, instead of all of them before the first frame or in the frame that first shows one.
  void WarmStep();
  void RunScreenshot();
  void ReportFrameTimes() const;
#ifdef __EMSCRIPTEN__
  void BrowserFrame();
#endif
  Runtime& _runtime;
  HostOptions _options;
  std::unique_ptr<Window> _window;
  WallFrameClock _clock;
  class WindowPointerSource;
  std::unique_ptr<WindowPointerSource> _pointer;
  FrameTimeLog _frameTimes;
  GlRenderer* _warming = nullptr;  // the renderer while its warm-up has draws left
  std::uint64_t _framesShown = 0;
};

}  // namespace Engine
