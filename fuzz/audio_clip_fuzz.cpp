// The audio clip loader over arbitrary files: a clean error or a clip whose length its file
// can hold, never a crash or an allocation the file does not justify.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::AudioClip::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Fuzz::WriteFile("clip", data, size).string();
  try {
    const Engine::AudioClip clip = Engine::AudioClip::Load(path);
    if (clip.Frames() < 0 || clip.Length() > Engine::AudioClip::MaxSeconds) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
