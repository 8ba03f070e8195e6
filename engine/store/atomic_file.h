// Whole-file replacement that never leaves a half-written file behind: the bytes go to a
// temporary file beside the target, are flushed to disk, and only then renamed over it.
// Only a regular file, or a new name in a folder that exists, is written: a FIFO, a device,
// a folder or a link to one at the path is refused, and no folder is made. A link to a
// regular file is followed, and the file it names is replaced.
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

  // The suffix of the temporary files: "<target>.tmp.XXXXXX", six characters after it.
  static constexpr std::string_view TempSuffix = ".tmp.";

  // Replaces the file's contents. Returns an empty string on success, else what went wrong
  // (the old file is then untouched and the temporary file removed).
  static std::string Write(const std::filesystem::path& path, std::string_view bytes, const WriteFunction& write = {});
  // Creates a file that must not exist yet (never replacing one). Returns "" on success, else
  // what went wrong; errno stays EEXIST when the name was taken.
  static std::string WriteNew(const std::filesystem::path& path, std::string_view bytes,
                              const WriteFunction& write = {});
  // Whether a file name is one of the temporary files of `target` (only its name is looked at).
  static bool IsTempFileOf(const std::filesystem::path& target, const std::filesystem::path& file);
};

}  // namespace Engine
