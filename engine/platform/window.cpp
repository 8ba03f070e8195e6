#include "engine/platform/window.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <SDL2/SDL.h>
#include <fmt/format.h>

#ifdef SQUADRUN_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#endif

#include "engine/core/log.h"
#include "engine/input/pointer_input.h"
#include "engine/render/gl_api.h"

namespace Engine {

namespace {

#ifdef SQUADRUN_X11
// Xlib's own error handler ends the process with 1. A request on a window or drawable that
// is gone means the window system destroyed the window (xdotool windowclose, a window
// manager's kill): that is a close, seen at the next poll. Other errors are reported once.
std::atomic<bool> XWindowGone{false};

int OnXError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    XWindowGone = true;
    return 0;
  }
  static std::atomic<bool> told{false};
  if (!told.exchange(true)) {
    Log::Warningf("window: X error {} on request {}.{} ignored", static_cast<int>(error->error_code),
                  static_cast<int>(error->request_code), static_cast<int>(error->minor_code));
  }
  return 0;
}

// Once per process, and only when SDL talks to an X server.
void WatchXErrors() {
  static bool watching = false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (watching || driver == nullptr || std::string_view(driver) != "x11") return;
  watching = true;
  XSetErrorHandler(OnXError);
}

bool WindowGone() { return XWindowGone.load(); }

// SDL's X11 start opens an input method for text entry, which reads the locale's whole table of
// compose sequences (5,726 lines for UTF-8 locales): 10 to 16 ms of the start at load 15. The
// game takes no text, so while SDL starts the table is an empty file; the setting is gone
// again before anything else reads the environment (a link opened in the browser keeps the
// player's).
class NoComposeTable {
 public:
  NoComposeTable() : _set(std::getenv("XCOMPOSEFILE") == nullptr && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0) {}
  ~NoComposeTable() {
    if (_set) unsetenv("XCOMPOSEFILE");
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;

 private:
  bool _set;
};

// The X display of a window, or none off X.
void* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// Whether the window system has destroyed the window since the last look: its DestroyNotify
// (or a failed request's error, which the read also takes) waiting on the connection.
bool XWindowDestroyed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return WindowGone();
  XEvent event;
  if (XCheckTypedWindowEvent(info.info.x11.display, info.info.x11.window, DestroyNotify, &event)) XWindowGone = true;
  return WindowGone();
}

// Takes the errors of the requests sent so far while the handler above is in force: SDL puts
// Xlib's own handler back when video quits, and destroying a window that is gone fails.
void SyncX(void* display) {
  if (display != nullptr) XSync(static_cast<Display*>(display), False);
}
#else
void WatchXErrors() {}
bool WindowGone() { return false; }
void* XDisplayOf(SDL_Window*) { return nullptr; }
bool XWindowDestroyed(SDL_Window*) { return false; }
void SyncX(void*) {}
#endif

// The flag keeps the mouse apart from a finger whose id is also 0.
PointerTracker::Source Mouse() { return {false, 0}; }
PointerTracker::Source Finger(SDL_FingerID id) { return {true, static_cast<std::int64_t>(id)}; }
Vec2 At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

std::uint32_t KeyBitOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return KeyBit(Key::Left);
    case SDLK_RIGHT:
      return KeyBit(Key::Right);
    case SDLK_a:
      return KeyBit(Key::A);
    case SDLK_d:
      return KeyBit(Key::D);
    case SDLK_SPACE:
      return KeyBit(Key::Space);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyBit(Key::Enter);
    case SDLK_ESCAPE:
      return KeyBit(Key::Escape);
    case SDLK_p:
      return KeyBit(Key::P);
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  // Touch and mouse stay separate devices: the tracker picks whichever comes first.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  int started = 0;
  {
#ifdef SQUADRUN_X11
    const NoComposeTable noCompose;
#endif
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0) {
    throw std::runtime_error(fmt::format("cannot start the video system: {}", SDL_GetError()));
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !options.Hidden && driver != nullptr &&
      (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(fmt::format(
        "no window can be shown: there is no display (DISPLAY and WAYLAND_DISPLAY are unset or unreachable, and "
        "SDL's video driver is \"{}\"); run with --headless, or under a display such as xvfb-run",
        driver));
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2. The canvas's size comes from the page's style sheet, as a resizable window's.
  constexpr const char* contextName = "WebGL 2 (OpenGL ES 3.0)";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  constexpr const char* contextName = "OpenGL 3.3 core";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // A window larger than any screen is never seen whole, and its frames cost memory by the
  // pixel: 16384 x 16384 took 2.27 GB.
  if (options.FitDisplay && !options.Hidden) {
    SDL_Rect largest{0, 0, 0, 0};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(d, &bounds) == 0 && bounds.w * bounds.h > largest.w * largest.h) largest = bounds;
    }
    if (largest.w > 0 && (options.Size.Width > largest.w || options.Size.Height > largest.h)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw WindowSizeError(fmt::format("--window {}x{}: larger than the largest display, {}x{}", options.Size.Width,
                                        options.Size.Height, largest.w, largest.h));
    }
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Without multisampling the renderer draws straight into the window, which needs a depth
  // buffer then; multisampled frames are drawn elsewhere and copied in.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.Size.Width, options.Size.Height, flags);
  if (window == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(
        fmt::format("cannot open a {}x{} window: {}", options.Size.Width, options.Size.Height, reason));
  }
  WatchXErrors();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(fmt::format("cannot create an {} context: {}", contextName, reason));
  }
#ifndef __EMSCRIPTEN__
  // The browser paces frames by its own refresh.
  SDL_GL_SetSwapInterval(options.Vsync ? 1 : 0);
#endif
  // The frame is drawn into textures and render buffers of the window's pixel size: a size
  // the context cannot hold fails at the first frame, or takes gigabytes on the way.
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  GLint largest = 0, renderBuffer = 0, viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderBuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  const int limit = std::min({largest, renderBuffer, viewport[0], viewport[1]});
  if (limit > 0 && std::max(drawableWidth, drawableHeight) > limit) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowSizeError(fmt::format("--window {}x{}: {}x{} pixels, more than the {} a side the display draws",
                                      options.Size.Width, options.Size.Height, drawableWidth, drawableHeight, limit));
  }
  return std::unique_ptr<Window>(new Window(window, context));
}

// Works out the layout at once, so Layout and Target can be used before the first poll.
Window::Window(SDL_Window* window, void* context) : _window(window), _context(context) { UpdateLayout(); }

Window::~Window() {
  void* display = XDisplayOf(_window);
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SyncX(display);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The two sizes differ on a high-density display: a 720x1280 window may have 1440x2560 pixels to
// draw on. Mouse events come in window coordinates, rendering uses the drawable's pixels.
void Window::UpdateLayout() {
  PixelSize window, drawable;
  SDL_GetWindowSize(_window, &window.Width, &window.Height);
  SDL_GL_GetDrawableSize(_window, &drawable.Width, &drawable.Height);
  _layout = ScreenLayout(window, drawable);
}

void Window::Press(PointerTracker::Source source, Vec2 at) {
  // A press on a bar starts nothing; its release then finds no holder either.
  if (!_layout.OnBars(at)) _pointer.Press(source, at);
}

// Callers pass the cause that changed and the stored value of the other. If a window is minimised
// and then loses focus, the second call changes nothing, and restoring it does not resume until
// focus returns too. Suspending cancels the pointer, as the release of a held press may never
// arrive. A suspend and a resume within one poll leave SuspendChanged set with Suspended at its
// old value.
void Window::SetSuspended(bool minimised, bool focused) {
  _minimised = minimised;
  _focused = focused;
  const bool suspended = _minimised || !_focused;
  if (suspended == _events.Suspended) return;
  _events.Suspended = suspended;
  _events.SuspendChanged = true;
  if (suspended) _pointer.Cancel();
}

const WindowEvents& Window::PollEvents() {
  _events.SuspendChanged = false;
  _events.Resized = false;
  _events.KeysDown = 0;
  _events.Wheel = 0.0f;
  _pointer.BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        _events.Quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetSuspended(true, _focused);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetSuspended(false, _focused);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            _events.Quit = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab in the background
            SetSuspended(true, _focused);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            SetSuspended(false, _focused);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            SetSuspended(_minimised, false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetSuspended(_minimised, true);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const PixelSize before = _layout.DrawableSize();
            UpdateLayout();
            _events.Resized = _events.Resized || !(before == _layout.DrawableSize());
            break;
          }
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat == 0) _events.KeysDown |= KeyBitOf(e.key.keysym.sym);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          Press(Mouse(), _layout.WindowToPicture(At(e.button.x, e.button.y)));
        } else {
          _pointer.Release(Mouse(), _layout.WindowToPicture(At(e.button.x, e.button.y)));
        }
        break;
      case SDL_MOUSEWHEEL:
        // As the system reports it, so a "natural" (flipped) setting scrolls as the player
        // chose; touch pads and browsers give fractions of a notch.
        _events.Wheel += e.wheel.preciseY;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        _pointer.Move(Mouse(), _layout.WindowToPicture(At(e.motion.x, e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const Vec2 at = _layout.NormalizedToPicture({e.tfinger.x, e.tfinger.y});
        if (e.type == SDL_FINGERDOWN)
          Press(Finger(e.tfinger.fingerId), at);
        else if (e.type == SDL_FINGERMOTION)
          _pointer.Move(Finger(e.tfinger.fingerId), at);
        else
          _pointer.Release(Finger(e.tfinger.fingerId), at);
        break;
      }
      default:
        break;
    }
  }
  if (WindowGone()) _events.Quit = true;
  _events.Pointer = _pointer.State();
  return _events;
}

bool Window::Destroyed() const { return XWindowDestroyed(_window); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(_window); }

}  // namespace Engine
