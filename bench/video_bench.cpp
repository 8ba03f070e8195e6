// VideoDecode: a 720 x 1280, 30 frames per second clip with sound (made once with the
// project's clip writer) decoded on the decoder's thread and every picture handed to a
// streamed texture that a raw image shows and the interface pass uploads; the
// whole process is held to one core, so decoding and uploading share it. Counters: fps
// (pictures per second of wall time) and x_clip_rate (fps over the clip's 30). The goal is
// at least 4 times the clip's rate. Argument 1 uploads every picture, 0 decodes only (so the
// two costs can be told apart); without a display the upload is left out. uploads_per_picture
// counts the GPU uploads the pass made (1 when every picture reached the GPU).
#include <sched.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_render_pass.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_clip_writer.h"
#include "engine/video/video_decoder.h"

namespace {

constexpr int ClipRate = 30;
// The interface pass alone draws the raw image, and small: what is measured is the upload of
// every 720 x 1280 picture, not the rest of a frame or a software rasteriser filling a window.
const Engine::Viewport UploadArea{0, 0, 90, 160};

const std::string& PortraitClip() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "squadrun_bench_720x1280.mp4";
    Engine::VideoClipSettings settings;
    settings.Width = 720;
    settings.Height = 1280;
    settings.FrameRate = ClipRate;
    settings.Seconds = 4.0;
    Engine::VideoClipWriter::Write(file.string(), settings);
    return file.string();
  }();
  return path;
}

// Holds the calling thread, and the threads it starts, to the core it runs on now.
class OneCore {
 public:
  OneCore() {
    sched_getaffinity(0, sizeof _before, &_before);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneCore() { sched_setaffinity(0, sizeof _before, &_before); }

 private:
  cpu_set_t _before;
};

void VideoDecode(benchmark::State& state) {
  if (!Engine::VideoDecoder::Available()) {
    state.SkipWithError(Engine::VideoDecoder::UnavailableMessage);
    return;
  }
  const std::string& clip = PortraitClip();
  Engine::Testing::TestRuntime env;
  const auto texture = Engine::Texture::CreateStreamed(720, 1280, "video");
  Engine::SceneObject& canvas = Engine::World::Create("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  Engine::SceneObject& screen = Engine::World::Create("Video", &canvas.GetNode());
  screen.AddComponent<Engine::RectNode>().SetAnchoring({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  screen.AddComponent<Engine::RawImage>().SetTexture(texture);
  std::string error;
  Engine::Window* window = Bench::BenchWindow(error);
  std::unique_ptr<Engine::GlRenderer> renderer;
  if (window != nullptr && state.range(0) == 1) renderer = Engine::GlRenderer::Create({0});
  env.runtime.RunFrames(1);

  const OneCore oneCore;
  std::int64_t pictures = 0;
  std::int64_t uploads = 0;
  for (auto _ : state) {
    const auto decoder =
        Engine::VideoDecoder::Open(clip, {Engine::AudioFormat{44100, 2}, Engine::VideoSize{720, 1280}, false});
    Engine::VideoFrameQueue& frames = decoder->Frames();
    double due = 0.0;
    while (frames.GetStatus() != Engine::VideoFrameQueue::Status::Failed && !frames.Ended()) {
      if (auto sound = frames.Sound()) sound->Read(nullptr, 1 << 16);
      auto frame = frames.TakeFrame(due);
      if (!frame) {
        sched_yield();
        continue;
      }
      due = frame->Time + 1.5 / ClipRate;  // the next picture, not the one after it
      frames.Recycle(texture->ReplacePixels(std::move(frame->Rgba)));
      ++pictures;
      if (renderer) {
        Engine::UiRenderPass& pass = *Engine::UiSystem::Current().Pass();
        pass.Gather();
        pass.Draw(UploadArea);
        uploads += pass.LastDraw().TexturesCreated + pass.LastDraw().TexturesUpdated;
        renderer->Finish();
      }
    }
    if (frames.GetStatus() == Engine::VideoFrameQueue::Status::Failed) {
      state.SkipWithError(frames.Error().c_str());
      return;
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
  state.counters["x_clip_rate"] =
      benchmark::Counter(static_cast<double>(pictures) / ClipRate, benchmark::Counter::kIsRate);
  state.counters["uploads_per_picture"] = pictures ? static_cast<double>(uploads) / pictures : 0.0;
}
BENCHMARK(VideoDecode)
    ->ArgName("upload")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
