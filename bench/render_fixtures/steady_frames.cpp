// The machine's own jitter: a fixed scene (the reference render scene) drawn in a window at
// the game's 60 frames a second, each frame timed as the game's window times its own (the
// draw and the swap, not the pacing wait). Run beside a windowed autoplay, its count of
// frames over 16.7 ms is what the machine alone gives at that moment.
// Usage: steady_frames [--window WxH] [--seconds S] [--frame-times FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "bench/render_fixtures/demo_scene.h"
#include "engine/core/time.h"
#include "engine/platform/frame_time_log.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr, "steady_frames: %s\nusage: steady_frames [--window WxH] [--seconds S] [--frame-times FILE]\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Engine::WindowOptions options;
  options.Title = "Squad Run steady frames";
  double seconds = 60.0;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--window" && hasValue) {
      const auto size = Engine::ScreenLayout::ParseSize(argv[++i]);
      if (!size) return Usage("--window takes WIDTHxHEIGHT, for example 720x1280");
      options.Size = *size;
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      seconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(seconds > 0.0) || seconds > 3600.0) return Usage("--seconds takes up to 3600 seconds");
    } else if (arg == "--frame-times" && hasValue) {
      file = argv[++i];
    } else {
      return Usage("unknown or incomplete argument");
    }
  }
  try {
    auto window = Engine::Window::Create(options);
    auto renderer = Engine::GlRenderer::Create();
    renderer->Warm(window->Target());
    const Engine::RenderList list = Engine::DemoScene::Build(window->Target().Picture.Aspect());
    renderer->Render(list, window->Target());
    renderer->Finish();
    window->SwapBuffers();
    Engine::FrameTimeLog log;
    Engine::WallFrameClock clock;
    double elapsed = 0.0;
    while (elapsed < seconds) {
      if (window->PollEvents().Quit) break;
      elapsed += clock.NextDelta(60);
      const auto started = std::chrono::steady_clock::now();
      renderer->Render(list, window->Target());
      window->SwapBuffers();
      log.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(), "steady",
              1);
    }
    if (!file.empty()) log.Write(file);
    const Engine::FrameTimeSummary s = log.Summary();
    std::printf(
        "steady frames: %zu frames, 50th %.2f ms, 95th %.2f ms, 99th %.2f ms, worst %.2f ms, %zu over %.1f ms\n",
        s.Frames, s.P50, s.P95, s.P99, s.Worst, s.OverBudget, Engine::FrameTimeLog::BudgetMs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "steady_frames: %s\n", e.what());
    return 1;
  }
  return 0;
}
