/*
 * Puts whole files on disk in two ways, each reporting failure as text. Write prepares the bytes
 * under a temporary name and renames them into place, while WriteNew writes straight to a name
 * that must be free. Both loop until all bytes are out, retry interrupted calls, keep only the
 * first error and remove the file they made when something failed.
 */
#include "engine/store/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace Engine {
namespace {

// Reads errno, so it must be called right after the call that failed.
std::string Failure(std::string_view what, const std::filesystem::path& path) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

}  // namespace

std::string AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, const WriteFunction& write) {
  std::error_code ec;
  // The result is not checked here; a folder that could not be made shows up as the failure to
  // create the temporary file.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // A temporary file of its own for every write, beside the target so the rename stays
  // atomic: two programs saving at once never rename each other's half-written file.
  std::string temp = path.string() + ".tmp.XXXXXX";
  // Fills in the X's in place, so temp then holds the real name that the rename and unlink use.
  // The file starts out readable by its owner only, hence the wider mode set next.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failure("cannot create", temp);
  ::fchmod(fd, 0644);

  std::string error;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write ? write(fd, bytes.data() + done, bytes.size() - done)
                            : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Failure("cannot write", temp);
      break;
    }
    // A write may take only part: if 4 of 10 bytes went out, the next call starts at offset 4 with
    // 6 left.
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, or a crash could leave the new name on incomplete contents.
  if (error.empty() && ::fsync(fd) != 0) error = Failure("cannot flush", temp);
  if (::close(fd) != 0 && error.empty()) error = Failure("cannot close", temp);
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) error = Failure("cannot replace", path);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  // Make the rename itself durable.
  const std::string dir = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  // The new contents are already in place, so trouble here is not reported as a failed write.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::string AtomicFile::WriteNew(const std::filesystem::path& path, std::string_view bytes) {
  // O_EXCL makes the test for an existing file and the creation one step.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Failure("cannot create", path);
  std::string error;
  std::size_t done = 0;
  while (done < bytes.size() && error.empty()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = Failure("cannot write", path);
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error.empty()) error = Failure("cannot close", path);
  // Reached only when this call created the file, so another's file is never removed.
  if (!error.empty()) ::unlink(path.c_str());
  return error;
}

}  // namespace Engine
