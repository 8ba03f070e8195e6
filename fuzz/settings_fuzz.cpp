// The settings store over arbitrary settings files: loading never fails or loses the file,
// and what loaded survives a save and a second load unchanged and without a warning. A save
// is refused only when the values would make a file larger than a start reads (floats are
// written back with all their digits, so a file of short ones grows).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::KeyValueStore::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  const std::filesystem::path dir = Fuzz::Folder() / "data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Fuzz::WriteFile("data/settings.json", data, size);
  Engine::KeyValueStore store(dir);
  store.SetInt("Fuzz.Int", 7);
  store.SetFloat("Fuzz.Float", 0.25f);
  bool tooLarge = false;
  Engine::Log::SetSink([&](Engine::LogLevel, std::string_view message) {
    tooLarge = tooLarge || message.find("a start reads") != std::string_view::npos;
  });
  if (!store.SaveAndWait()) {
    if (!tooLarge) std::abort();  // a regular file that is small enough is always replaced
    Fuzz::SilenceLog();
    return 0;
  }
  int warnings = 0;
  Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
    if (level != Engine::LogLevel::Debug && message.find("unknown key") == std::string_view::npos) ++warnings;
  });
  const Engine::KeyValueStore again(dir);
  Fuzz::SilenceLog();  // before the sinks' counters go
  if (warnings != 0 || again.GetInt("Fuzz.Int") != 7 || again.GetFloat("Fuzz.Float") != 0.25f) std::abort();
  return 0;
}
