#include "engine/platform/game_host.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"

namespace Engine {

class GameHost::WindowPointerSource final : public IPointerSource {
 public:
  explicit WindowPointerSource(Window& window) : _window(window) {}
  PointerSample Poll() override {
    const PointerState& p = _window.Events().Pointer;
    return {p.Held, p.Position, p.Down && p.Up && !p.Held, _window.Events().KeysDown};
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
  rendering.SetRenderer(GlRenderer::Create());
  rendering.SetTarget(_window->Target());
}

GameHost::~GameHost() {
  _runtime.SetPointerSource(nullptr);
  // The GL objects must go while the context still exists.
  RenderSystem::Current().SetRenderer(std::make_unique<NullRenderer>());
}

void GameHost::Run() {
  if (_options.ScreenshotSeconds) {
    RunScreenshot();
    return;
  }
  WallFrameClock clock;
  RenderSystem& rendering = RenderSystem::Current();
  for (;;) {
    const WindowEvents& events = _window->PollEvents();
    if (events.Quit) break;
    if (events.Suspended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (events.SuspendChanged) clock.Reset();
    rendering.SetTarget(_window->Target());
    _runtime.RunFrame(clock.NextDelta(Time::TargetFrameRate()));
    _window->SwapBuffers();
  }
}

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
