// Opens a window, draws the reference scene for a number of frames (printing pointer presses
// and releases in picture pixels from the bottom-left), writes a screenshot and prints frame
// times. Usage: render_demo [--window WxH] [--frames N] [--hidden] [--samples N]
//                                        [--screenshot FILE]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "bench/render_fixtures/demo_scene.h"
#include "bench/render_fixtures/render_benchmark.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr,
               "render_demo: %s\nusage: render_demo [--window WxH] [--frames N] [--hidden] "
               "[--samples N] [--screenshot FILE]\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Engine::WindowOptions options;
  options.Title = "Squad Run render demo";
  int frames = 120;
  int samples = 4;
  std::string screenshot = "render_demo.png";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--hidden") {
      options.Hidden = true;
    } else if (arg == "--window" && hasValue) {
      const auto size = Engine::ScreenLayout::ParseSize(argv[++i]);
      if (!size) return Usage("--window takes WIDTHxHEIGHT, for example 720x1280");
      options.Size = *size;
    } else if ((arg == "--frames" || arg == "--samples") && hasValue) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 100000) return Usage("--frames and --samples take a whole number");
      (arg == "--frames" ? frames : samples) = static_cast<int>(value);
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else {
      return Usage("unknown or incomplete argument");
    }
  }
  try {
    options.Vsync = !options.Hidden;
    auto window = Engine::Window::Create(options);
    auto renderer = Engine::GlRenderer::Create({samples});
    const Engine::RenderList list = Engine::DemoScene::Build(window->Target().Picture.Aspect());
    for (int frame = 0; frame < frames; ++frame) {
      const Engine::WindowEvents& events = window->PollEvents();
      if (events.Quit) break;
      // Pointer edges are printed so input mapping can be checked by hand or with xdotool.
      const Engine::PointerState& pointer = events.Pointer;
      if (pointer.Down) std::printf("pointer down at %.0f %.0f\n", pointer.Position.x, pointer.Position.y);
      if (pointer.Up) std::printf("pointer up at %.0f %.0f\n", pointer.Position.x, pointer.Position.y);
      if (events.SuspendChanged) std::printf("%s\n", events.Suspended ? "suspended" : "resumed");
      renderer->Render(list, window->Target());
      window->SwapBuffers();
    }
    // Timed apart from the shown frames: swapping waits for the display.
    const auto all = Engine::RenderBenchmark::Run(*renderer, list, window->Target(), std::max(frames, 1));
    renderer->Screenshot(screenshot);
    const Engine::FrameStats& stats = all.LastFrame;
    std::printf(
        "picture %dx%d, %d samples: median %.2f ms, p95 %.2f ms over %d frames; "
        "%d draw calls, %d instances, %d triangles; screenshot %s\n",
        window->Target().Picture.Width, window->Target().Picture.Height, samples, all.MedianMs, all.P95Ms, all.Frames,
        stats.DrawCalls, stats.Instances, stats.Triangles, screenshot.c_str());
    for (const std::string& problem : renderer->Problems()) std::fprintf(stderr, "render_demo: %s\n", problem.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
