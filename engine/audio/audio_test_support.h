// Helpers shared by the audio tests (header only; not part of the engine's API).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace Engine::AudioTest {

// 11025 frames (0.25 s at 44100 Hz, mono) of a half-scale 880 Hz sine, encoded with libvorbisenc.
inline std::string OggTonePath() {
  return (std::filesystem::path(__FILE__).parent_path() / "testdata/tone_880hz_250ms.ogg").string();
}

// A path in the temp folder that no other test of any running process uses.
inline std::filesystem::path UniqueTempPath(const std::string& prefix) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
}

// Table cases print as their label in test names and failures.
template <typename Case>
requires requires(const Case& c) { c.label; }
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

}  // namespace Engine::AudioTest
