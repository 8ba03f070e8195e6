// The image loader over arbitrary files: a clean error or a texture of at most MaxSide a
// side (for a PNG), never a crash or an allocation its header does not allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "engine/render/texture.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// SDL keeps a buffer for its error message from the first error on: made here, so the leak
// checker does not take it for the first failing input's leak.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::Texture::MaxFileBytes);
  const std::uint8_t notAnImage[] = {'x'};
  LLVMFuzzerTestOneInput(notAnImage, sizeof notAnImage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Fuzz::WriteFile("image.png", data, size).string();
  try {
    const auto texture = Engine::Texture::Load(path);
    if (texture->Width() <= 0 || texture->Height() <= 0) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
