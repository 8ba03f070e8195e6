/*
 * Gives fuzz targets a temporary folder of their own, made at first use and removed at normal
 * exit, and writes each input there as a file for loaders that take a path.
 */
#include "fuzz/fuzz_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/log.h"

namespace Fuzz {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "squadrun-fuzz-XXXXXX").string();
    // Fills in the X characters in place, so the pattern then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::filesystem::path WriteFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = Folder() / name;
  // The temporary stream closes at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  return path;
}

void SilenceLog() {
  Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
}

}  // namespace Fuzz
