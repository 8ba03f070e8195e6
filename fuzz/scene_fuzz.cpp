// Scene files over arbitrary bytes, in a headless runtime with the game's own components and
// assets: the scene loads and runs two frames, or is refused with an AssetError.
#include <cstddef>
#include <cstdint>

#include "engine/core/asset_error.h"
#include "engine/core/resources.h"
#include "engine/runtime/runtime.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::Resources::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  static Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  runtime.Assets().Clear();
  runtime.Assets().MapFile("Scenes/Fuzz.json", Fuzz::WriteFile("Fuzz.json", data, size));
  try {
    runtime.LoadSceneNow("Fuzz");
    runtime.RunFrames(2);
  } catch (const Engine::AssetError&) {
  }
  return 0;
}
