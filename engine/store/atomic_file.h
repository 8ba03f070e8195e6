// Whole-file replacement that never leaves a half-written file behind: the bytes go to a
// temporary file beside the target, are flushed to disk, and only then renamed over it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace Engine {

class AtomicFile {
 public:
  // Same contract as ::write; tests swap it to simulate a disk that fails half-way.
  using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;

  // Replaces the file's contents. Returns an empty string on success, else what went wrong
  // (the old file is then untouched and the temporary file removed).
  static std::string Write(const std::filesystem::path& path, std::string_view bytes, const WriteFunction& write = {});
  // Creates a file that must not exist yet (never replacing one). Returns "" on success, else
  // what went wrong; errno stays EEXIST when the name was taken.
  static std::string WriteNew(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace Engine
