// Helpers for the tests that decode video (header only; not part of the engine's API): clips
// written with the project's own encoder into the temp folder, once per test process.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/runtime/runtime.h"
#include "engine/video/video_clip_writer.h"
#include "engine/video/video_decoder.h"

namespace Engine::VideoTest {

// 180 x 320, 30 frames per second, 2 seconds, with sound.
inline VideoClipSettings SmallClip() {
  VideoClipSettings settings;
  settings.Width = 180;
  settings.Height = 320;
  settings.FrameRate = 30;
  settings.Seconds = 2.0;
  return settings;
}

inline std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("squadrun_" + std::to_string(::getpid()) + "_" + name);
}

// The small clip, written at the first call; removed when the process ends.
inline const std::string& SmallClipPath() {
  static const std::string path = [] {
    const std::string file = TempFile("clip.mp4").string();
    VideoClipWriter::Write(file, SmallClip());
    static const std::string removed = file;
    std::atexit([] { std::filesystem::remove(removed); });
    return file;
  }();
  return path;
}

// The first half of the small clip's bytes: its index, written last, is cut off.
inline const std::string& TruncatedClipPath() {
  static const std::string path = [] {
    const std::string file = TempFile("truncated.mp4").string();
    const auto size = std::filesystem::file_size(SmallClipPath());
    std::filesystem::copy_file(SmallClipPath(), file, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(file, size / 2);
    static const std::string removed = file;
    std::atexit([] { std::filesystem::remove(removed); });
    return file;
  }();
  return path;
}

// Runs 1/60 s frames until `done`, pausing a little between them so that the decoding thread
// keeps up on a loaded machine; false if it is still not done after `maxFrames`.
inline bool RunFramesUntil(Runtime& runtime, const std::function<bool()>& done, int maxFrames = 2000) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    runtime.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// Whether an RGBA pixel is within `tolerance` of a colour in each channel.
inline bool Near(const std::uint8_t* rgba, const std::array<std::uint8_t, 3>& rgb, int tolerance = 24) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<int>(rgba[i]) - rgb[i]) > tolerance) return false;
  }
  return true;
}

}  // namespace Engine::VideoTest
