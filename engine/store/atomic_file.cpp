/*
 * Writes whole files in two ways. Write resolves the path to the file it will really replace,
 * fills a uniquely named sibling, flushes and closes it, and renames it over the target; WriteNew
 * fills the named file directly and relies on exclusive creation. Both push their bytes through
 * the same loop and return failure as text, with an empty string for success. Failure builds its
 * text from errno, so it has to run before another system call can change that value.
 */
#include "engine/store/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/regular_file.h"

namespace Engine {
namespace {

std::string Failure(std::string_view what, const std::filesystem::path& path) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

std::string WriteAll(int fd, std::string_view bytes, const AtomicFile::WriteFunction& write,
                     const std::filesystem::path& path) {
  std::size_t done = 0;
  // A write may take only part of the bytes: if 4 of 10 are taken, the next round offers the
  // remaining 6 from offset 4. Empty input never enters the loop and succeeds.
  while (done < bytes.size()) {
    const ssize_t n = write ? write(fd, bytes.data() + done, bytes.size() - done)
                            : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero sets no errno, so one is supplied for the message; looping again instead
      // could spin forever.
      if (n == 0) errno = ENOSPC;
      return Failure("cannot write", path);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// The file a write lands in: the path itself, or the regular file a link names. Empty, with
// the reason in `error`, when the path holds something else or its folder does not exist.
std::filesystem::path Destination(const std::filesystem::path& path, std::string& error) {
  struct stat info {};
  // lstat looks at a link itself, so a link can be told apart from the file it names.
  if (::lstat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode)) return path;
    if (S_ISLNK(info.st_mode)) {
      std::error_code ec;
      // canonical follows a whole chain of links, so the later rename replaces the final file and
      // the links stay in place.
      const std::filesystem::path target = std::filesystem::canonical(path, ec);
      struct stat named {};
      if (ec || ::stat(target.c_str(), &named) != 0) {
        error = fmt::format("cannot replace {}: it is a link to nothing", path.string());
        return {};
      }
      if (S_ISREG(named.st_mode)) return target;
      info = named;
    }
    error = fmt::format("cannot replace {}: it is {}, not a regular file", path.string(),
                        RegularFile::KindOf(info.st_mode));
    return {};
  }
  // errno still comes from lstat above. Only a missing name may be created; a path that runs
  // through a file, for instance, gives ENOTDIR and stops here.
  if (errno != ENOENT) {
    error = Failure("cannot create", path);
    return {};
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = fmt::format("cannot create {}: there is no folder {}", path.string(), folder.string());
    return {};
  }
  return path;
}

}  // namespace

bool AtomicFile::IsTempFileOf(const std::filesystem::path& target, const std::filesystem::path& file) {
  const std::string prefix = target.filename().string() + std::string(TempSuffix);
  const std::string name = file.filename().string();
  // For map.svg the prefix is "map.svg.tmp.", 12 characters, so a match is exactly 18 long. The
  // last six may be any characters.
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

std::string AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, const WriteFunction& write) {
  std::string error;
  const std::filesystem::path target = Destination(path, error);
  if (target.empty()) return error;
  // A temporary file of its own for every write, beside the target so the rename stays
  // atomic: two programs saving at once never rename each other's half-written file.
  std::string temp = target.string() + std::string(TempSuffix) + "XXXXXX";
  // mkostemp fills in the X's in place, so from here on temp holds the real name that rename and
  // unlink need.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failure("cannot create", temp);
  ::fchmod(fd, 0644);

  error = WriteAll(fd, bytes, write, temp);
  // The contents must reach the disk before the rename, or a crash could leave the target's name
  // on an incomplete file.
  if (error.empty() && ::fsync(fd) != 0) error = Failure("cannot flush", temp);
  // Closed even after an error, so the descriptor is not leaked; the first error is the one
  // reported.
  if (::close(fd) != 0 && error.empty()) error = Failure("cannot close", temp);
  if (error.empty() && ::rename(temp.c_str(), target.c_str()) != 0) error = Failure("cannot replace", target);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  // Make the rename itself durable.
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::string AtomicFile::WriteNew(const std::filesystem::path& path, std::string_view bytes,
                                 const WriteFunction& write) {
  // O_EXCL makes the existence check and the creation one step, so a name taken by another program
  // in between is refused, not overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Failure("cannot create", path);
  std::string error = WriteAll(fd, bytes, write, path);
  if (error.empty() && ::fsync(fd) != 0) error = Failure("cannot flush", path);
  if (::close(fd) != 0 && error.empty()) error = Failure("cannot close", path);
  if (!error.empty()) ::unlink(path.c_str());
  return error;
}

}  // namespace Engine
