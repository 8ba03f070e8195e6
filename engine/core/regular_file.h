// Reading a whole file that must be an ordinary file of bounded size: a FIFO, a device or a
// link to one is refused at once instead of blocking or reading without end.
#pragma once

#include <sys/types.h>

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

  // An open file for a reader that takes it in pieces (a video): the descriptor is the
  // caller's to close. status is Read when it opened.
  struct Opened {
    Status status = Status::Missing;
    int fd = -1;
    std::uintmax_t size = 0;
    std::string reason;
    bool Ok() const { return status == Status::Read; }
  };

  // Reads the file if it is a regular file of at most maxBytes.
  static Result Read(const std::filesystem::path& path, std::uintmax_t maxBytes);
  // Opens the file for reading if it is a regular file of at most maxBytes; never blocks on
  // a FIFO or a device.
  static Opened Open(const std::filesystem::path& path, std::uintmax_t maxBytes);
  // What a file of this mode is, for messages: "a folder", "a FIFO", "a device", ...
  static std::string KindOf(mode_t mode);
};

}  // namespace Engine
