// Reading a whole file that must be an ordinary file of bounded size: a FIFO, a device or a
// link to one is refused at once instead of blocking or reading without end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

class RegularFile {
 public:
  enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };

  struct Result {
    Status status = Status::Missing;
    std::string bytes;
    // Why it could not be read, for messages ("permission denied", "a FIFO", ...).
    std::string reason;
    bool Ok() const { return status == Status::Read; }
  };

  // Reads the file if it is a regular file of at most maxBytes.
  static Result Read(const std::filesystem::path& path, std::uintmax_t maxBytes);
};

}  // namespace Engine
