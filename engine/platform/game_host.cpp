#include "engine/platform/game_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/browser_page.h"
#endif

#include "engine/audio/audio_system.h"
#include "engine/core/frame_events.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_render_pass.h"
#include "engine/ui/ui_system.h"

namespace Engine {

class GameHost::WindowPointerSource final : public IPointerSource {
 public:
  explicit WindowPointerSource(Window& window) : _window(window) {}
  PointerSample Poll() override {
    const PointerState& p = _window.Events().Pointer;
    PointerSample sample{p.Held, p.Position, p.Down && p.Up && !p.Held, _window.Events().KeysDown};
    // A press that moved before the frame ended began where it went down: a quick flick
    // within one frame is still a swipe.
    if (p.Down && !(p.DownPosition == p.Position)) sample.pressedAt = p.DownPosition;
    sample.wheel = _window.Events().Wheel;
    return sample;
  }
  Vec2 ScreenSize() const override {
    const Viewport& picture = _window.Layout().Picture();
    return {static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
  }

 private:
  Window& _window;
};

GameHost::GameHost(Runtime& runtime, const HostOptions& options)
    : _runtime(runtime), _options(options), _window(Window::Create(options.Window)) {
  _pointer = std::make_unique<WindowPointerSource>(*_window);
  _runtime.SetPointerSource(_pointer.get());
  RenderSystem& rendering = RenderSystem::Current();
  auto renderer = GlRenderer::Create();
  _warming = renderer.get();
  rendering.SetRenderer(std::move(renderer));
  rendering.SetTarget(_window->Target());
}

void GameHost::ShowFirstFrame() {
  RenderSystem& rendering = RenderSystem::Current();
  IRenderer& renderer = rendering.Renderer();
  // The scene already loaded is drawn once, unseen (the first frame clears it), so that its
  // textures, meshes and pipelines are ready before the first frame is timed. An eighth of the
  // picture each way shows the same view (the camera keeps its aspect) for a sixty-fourth of
  // the pixels, a software rasteriser's share of the start; as a target of its own, it is
  // drawn as a frame that fills the window (with kept depth, in a frame's depth test).
  const Viewport& picture = _window->Target().Picture;
  const int width = std::max(1, picture.Width / 8);
  const int height = std::max(1, picture.Height / 8);
  renderer.Render(rendering.Gather(), RenderTarget{width, height, Viewport{0, 0, width, height}});
  // The window's first swap took 4 to 12 ms more than later ones: a black picture takes it
  // here, so the first frame shown is not a hitch.
  RenderList blank;
  blank.Settings.FogColor = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
  renderer.Render(blank, _window->Target());
  renderer.Finish();
  _window->SwapBuffers();
}

GameHost::~GameHost() {
  _runtime.SetPointerSource(nullptr);
  // The GL objects must go while the context still exists.
  RenderSystem::Current().SetRenderer(std::make_unique<NullRenderer>());
}

void GameHost::Run() {
  ShowFirstFrame();
  if (_options.ScreenshotSeconds) {
    while (_warming) WarmStep();
    RunScreenshot();
    return;
  }
  _clock.Reset(Time::TargetFrameRate());
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its animation frame. The call returns at once rather
  // than unwinding the stack by a thrown exception: with WebAssembly's own exceptions that
  // unwinding would run every destructor below it.
  emscripten_set_main_loop_arg([](void* host) { static_cast<GameHost*>(host)->BrowserFrame(); }, this, 0, 0);
#else
  while (!_options.StopAfterSeconds || Time::Now() < *_options.StopAfterSeconds) {
    const FrameResult result = Frame(Time::TargetFrameRate());
    if (result == FrameResult::Closed) {
      // However the window went, what the player set is kept; a failure is on the log already.
      if (!_runtime.Prefs().SaveAndWait()) Log::Warning("settings: closing without the last changes saved");
      break;
    }
    if (result == FrameResult::Paused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (_options.Finished && _options.Finished()) break;
  }
  ReportFrameTimes();
#endif
}

void GameHost::ReportFrameTimes() const {
  if (_options.FrameTimesPath.empty()) return;
  _frameTimes.Write(_options.FrameTimesPath);
  const FrameTimeSummary s = _frameTimes.Summary();
  std::printf(
      "frame times: %zu frames, 50th %.2f ms, 95th %.2f ms, 99th %.2f ms, worst %.2f ms (frame %zu, %s%s%s), "
      "%zu over %.1f ms; first frame shown %.3f s after start, %.3f s after launch (at %.6f s of the steady clock); "
      "written to %s\n",
      s.Frames, s.P50, s.P95, s.P99, s.Worst, s.WorstFrame, s.WorstScene.c_str(), s.WorstEvents.empty() ? "" : ": ",
      s.WorstEvents.c_str(), s.OverBudget, FrameTimeLog::BudgetMs, s.FirstFrameSeconds,
      s.FirstFrameSeconds + s.BeforeStartSeconds, s.FirstFrameClockSeconds, _options.FrameTimesPath.c_str());
}

GameHost::FrameResult GameHost::Frame(int targetFrameRate) {
  const WindowEvents& events = _window->PollEvents();
  if (events.Quit) return FrameResult::Closed;
  if (events.SuspendChanged) _runtime.SetFocused(!events.Suspended);
  if (events.Suspended) {
    if (events.SuspendChanged) StillFrame();
    return FrameResult::Paused;
  }
  if (events.SuspendChanged) _clock.Reset(Time::TargetFrameRate());
  RenderSystem& rendering = RenderSystem::Current();
  rendering.SetTarget(_window->Target());
  const double delta = _options.ExactFrames ? 1.0 / 60.0 : _clock.NextDelta(targetFrameRate);
  // The wait for the frame's time is most of a frame: the window may have gone meanwhile.
  if (_window->Destroyed()) return FrameResult::Closed;
  const auto started = std::chrono::steady_clock::now();
  // The scene the frame began in: a frame that loads the next one counts for the old.
  const std::string scene = _options.FrameTimesPath.empty() ? std::string() : _runtime.SceneName();
  const std::uint64_t load = _runtime.SceneLoads();
  // What happened between frames (a pause, the first frame's preparation) is not this frame's.
  FrameEvents::Clear();
  if (_warming && _framesShown > 0) WarmStep();
  _runtime.RunFrame(delta);
  if (_runtime.FrameDrawn()) {
    _window->SwapBuffers();
    ++_framesShown;
  }
  if (!_options.FrameTimesPath.empty()) {
    _frameTimes.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
                    scene, load, FrameEvents::Take());
  }
  return FrameResult::Drawn;
}

void GameHost::WarmStep() {
  FrameEvents::Note(FrameEvent::Warm);
  // Drawn into the back buffer, which the frame's own picture then covers.
  const RenderTarget& target = _window->Target();
  if (_warming->WarmNext(target)) return;
  if (UiSystem::Current().Pass()->WarmNext(target.Picture)) return;
  _warming = nullptr;
}

void GameHost::StillFrame() {
  RenderSystem::Current().SetTarget(_window->Target());
  _runtime.RunFrame(0.0);
  if (_runtime.FrameDrawn()) _window->SwapBuffers();
}

#ifdef __EMSCRIPTEN__
void GameHost::BrowserFrame() {
  try {
    // The audio device, which the first frame did not wait for (RuntimeOptions::audioDeviceLater;
    // the browser makes its audio context slowly), unless a sound was wanted sooner.
    if (_framesShown > 0) AudioSystem::Current().OpenDevice();
    // No pacing of our own: the animation frame already follows the display.
    if (Frame(0) == FrameResult::Drawn) BrowserPage::FrameShown();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "squadrun: %s\n", Log::Printable(e.what()).c_str());
    emscripten_cancel_main_loop();
    BrowserPage::Stopped(e.what());
  }
}
#endif

void GameHost::RunScreenshot() {
  RenderSystem& rendering = RenderSystem::Current();
  const int frames = std::max(1, static_cast<int>(*_options.ScreenshotSeconds * 60.0 + 0.5));
  for (int i = 0; i < frames; ++i) {
    _window->PollEvents();
    rendering.SetTarget(_window->Target());
    _runtime.RunFrame(1.0 / 60.0);
  }
  rendering.Renderer().Screenshot(_options.ScreenshotPath);
  Log::Debugf("screenshot of frame {} ({} s of game time) written to {}", frames, *_options.ScreenshotSeconds,
              _options.ScreenshotPath);
}

}  // namespace Engine
