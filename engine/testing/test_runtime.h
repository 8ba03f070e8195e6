// Test support: a headless runtime over a temporary assets folder that tests fill with
// template and scene files. Used only by tests; tests outside engine/ reach the runtime
// through this header, so engine/runtime/ stays the engine's own (`./dev includes`).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "engine/runtime/runtime.h"

namespace Engine::Testing {

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("squadrun-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  void Write(std::string_view relative, std::string_view text) const {
    const auto file = _path / std::filesystem::path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path _path;
};

// A runtime over its own temporary assets folder and an in-memory store.
class TestRuntime {
 public:
  TestRuntime() : runtime(RuntimeOptions{assets.Path(), std::nullopt, true}) {}
  // Over the project's own assets.
  explicit TestRuntime(std::filesystem::path assetsDir)
      : runtime(RuntimeOptions{std::move(assetsDir), std::nullopt, true}) {}

  TempDir assets;
  Runtime runtime;
};

// The text with each "assets/" written as the runtime's assets folder, as messages name
// files: "assets/Prefabs/X.json" becomes "/tmp/squadrun-test-.../Prefabs/X.json".
inline std::string InAssets(std::string_view text, const std::filesystem::path& assetsDir) {
  std::string out;
  const std::string_view marker = "assets/";
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(marker, at);
    if (found == std::string_view::npos) return out.append(text.substr(at));
    out.append(text.substr(at, found - at)).append((assetsDir / "").string());
    at = found + marker.size();
  }
}

}  // namespace Engine::Testing
