/*
 * Opens a path and reads it whole, but only once the open descriptor proves to be a regular file
 * within the byte limit. Open makes the checks and hands over the descriptor on success alone;
 * Read builds on it, passes on its status and reason, and checks the limit again as bytes arrive.
 */
#include "engine/core/regular_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace Engine {

std::string RegularFile::KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  // Open follows links, so the mode it passes describes the target; this answer is for a mode
  // taken with lstat.
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

RegularFile::Opened RegularFile::Open(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  Opened result;
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
    result.reason = std::strerror(errno);
    return result;
  }
  // Asking the descriptor rather than the path ties the checks to the very file that will be read,
  // even if the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.status = Status::Unreadable;
    result.reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.status = Status::NotRegular;
    result.reason = KindOf(info.st_mode);
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.status = Status::TooLarge;
    result.reason = fmt::format("{} bytes, more than the {} allowed", info.st_size, maxBytes);
  } else {
    result.status = Status::Read;
    // From here the caller owns the descriptor; the refusals above fall through to the close below
    // and leave result.fd at -1.
    result.fd = fd;
    result.size = static_cast<std::uintmax_t>(info.st_size);
    return result;
  }
  ::close(fd);
  return result;
}

RegularFile::Result RegularFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  Result result;
  const Opened file = Open(path, maxBytes);
  result.status = file.status;
  result.reason = file.reason;
  if (!file.Ok()) return result;
  result.bytes.reserve(static_cast<std::size_t>(file.size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.status = Status::Unreadable;
      result.reason = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      result.status = Status::TooLarge;
      result.reason = fmt::format("it grew past the {} bytes allowed", maxBytes);
      break;
    }
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  // A failure midway must not hand back part of a file.
  if (!result.Ok()) result.bytes.clear();
  ::close(file.fd);
  return result;
}

}  // namespace Engine
