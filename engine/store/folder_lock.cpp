#include "engine/store/folder_lock.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

// The locks this program holds, by the folder's device and inode: the descriptor that holds
// the lock and the number of stores sharing it. The last store lets the lock go under the
// same mutex, so a store taking it again never meets this program's own lock.
struct Holding {
  int fd;
  int users;
};

std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::pair<dev_t, ino_t>, Holding>& Held() {
  static std::map<std::pair<dev_t, ino_t>, Holding> held;
  return held;
}

}  // namespace

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder) {
  Result result;
#ifdef __EMSCRIPTEN__
  (void)folder;  // a page is the only program on its storage
#else
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return result;
  }
  std::lock_guard guard(HeldMutex());
  auto& held = Held();
  const auto key = std::make_pair(info.st_dev, info.st_ino);
  if (auto it = held.find(key); it != held.end()) {
    ::close(fd);
    ++it->second.users;
    result.lock.reset(new FolderLock(info.st_dev, info.st_ino));
    return result;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) result.refusal = "it is in use by another program";
    return result;  // a folder that cannot be locked (some network file systems) is used as before
  }
  held.emplace(key, Holding{fd, 1});
  result.lock.reset(new FolderLock(info.st_dev, info.st_ino));
  result.first = true;
#endif
  return result;
}

FolderLock::~FolderLock() {
  std::lock_guard guard(HeldMutex());
  auto& held = Held();
  const auto it = held.find({_device, _inode});
  if (it == held.end() || --it->second.users > 0) return;
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace Engine
