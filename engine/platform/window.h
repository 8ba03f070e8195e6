// Platform: the game's SDL2 window with its OpenGL 3.3 core context (WebGL 2 in a browser), the picture
// inside it (ScreenLayout), and the events the engine reads each frame (quit, suspend and
// resume, the primary pointer, the game's keys, the mouse wheel). Depends on SDL2 and engine/render's viewport types.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/pointer_tracker.h"
#include "engine/platform/screen_layout.h"
#include "engine/render/viewport.h"

struct SDL_Window;

namespace Engine {

// A window larger than the display can draw: the size asked for was wrong, not the machine.
class WindowSizeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string Title = "Squad Run";
  PixelSize Size{720, 1280};  // in window coordinates; "--window WxH" (ScreenLayout::ParseSize)
  bool Hidden = false;        // never shown: benchmarks and screenshots
  bool FitDisplay = false;    // a shown window larger than every display is refused (an asked-for size)
  bool Vsync = true;
};

// What happened to the window, as of the last PollEvents.
struct WindowEvents {
  bool Quit = false;            // closing was asked for, or the window system destroyed the window; stays set
  bool Suspended = false;       // minimised, in the background or without focus: pause
  bool SuspendChanged = false;  // Suspended changed in the last poll
  bool Resized = false;         // the drawable size changed in the last poll
  PointerState Pointer;
  std::uint32_t KeysDown = 0;  // KeyBit of the game's keys pressed in the last poll (no repeats)
  float Wheel = 0.0f;          // wheel notches turned in the last poll, positive away from the player
};

class Window {
 public:
  // Opens the window and makes its GL context current; throws std::runtime_error when
  // there is no display or no OpenGL 3.3 core context (SDL's reason in the message), also
  // when a shown window would go to a video driver that shows nothing (SDL's "offscreen" or
  // "dummy", which it picks without a display), and WindowSizeError when the window's
  // pixels exceed the largest texture or viewport the context draws, or (FitDisplay) a shown
  // window is larger than the largest display.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes every pending event; call once per frame, then read Events.
  const WindowEvents& PollEvents();
  const WindowEvents& Events() const { return _events; }
  // Shows the frame just rendered (waits for the display when vsync is on).
  // Whether the window system destroyed the window, as of now (PollEvents tells it at the
  // frame's start): a frame drawn into a destroyed X window has Mesa's software rasteriser
  // size its buffers from a failed query, which corrupts the heap.
  bool Destroyed() const;
  void SwapBuffers();

  const ScreenLayout& Layout() const { return _layout; }
  RenderTarget Target() const { return _layout.Target(); }

 private:
  Window(SDL_Window* window, void* context);
  void UpdateLayout();
  void Press(PointerTracker::Source source, Vec2 at);
  void SetSuspended(bool minimised, bool focused);

  SDL_Window* _window;
  void* _context;
  ScreenLayout _layout;
  PointerTracker _pointer;
  WindowEvents _events;
  bool _minimised = false;
  bool _focused = true;
};

}  // namespace Engine
