/*
 * Turns a fuzzer's bytes into real files and adjusts the process around them. Files go under one
 * temporary folder, made when first asked for. The rebuilt argument list lives in static storage,
 * since the caller goes on reading it.
 */
#include "fuzz/fuzz_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"

namespace Fuzz {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "squadrun-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the path is built from
    // pattern afterwards.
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
  // The unnamed stream closes as this statement ends, flushing the bytes before a loader opens the
  // path.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  return path;
}

void SilenceLog() {
  Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
}

void SetMaxInputLength(int* argc, char*** argv, std::size_t bytes) {
  // Kept for the process: libFuzzer reads the arguments after this returns.
  static std::string flag;
  static std::vector<char*> arguments;
  flag = "-max_len=" + std::to_string(bytes);
  arguments.assign(*argv, *argv + *argc);
  // Right after the program's name, so that a -max_len given later overrides it.
  arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), flag.data());
  // {prog, corpus} becomes {prog, flag, corpus, null} with argc 3: the null is not counted.
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
}

}  // namespace Fuzz
