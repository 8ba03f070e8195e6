// An advisory lock on a data folder, so that one program at a time keeps its settings there:
// a second program on the same folder learns that it is taken and keeps its settings in
// memory instead of saving over the first one's (each would otherwise drop what the other
// saved). The lock is flock(2) on the folder itself, so it leaves no file behind and is let
// go by the kernel when a program ends in any way, a kill included. Stores of one program
// on the same folder share one lock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <sys/types.h>

namespace Engine {

class FolderLock {
 public:
  struct Result {
    std::shared_ptr<FolderLock> lock;  // held while any copy lives; none when not taken
    // Why the lock was not taken ("in use by another program"); empty when it was, or when
    // the folder cannot hold locks (then nothing is refused).
    std::string refusal;
    // The lock was taken now, not shared with another store of this program: nothing of
    // this program writes in the folder yet.
    bool first = false;
  };

  // Takes the lock of an existing folder without waiting.
  static Result Take(const std::filesystem::path& folder);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FolderLock(dev_t device, ino_t inode) : _device(device), _inode(inode) {}
  dev_t _device;
  ino_t _inode;
};

}  // namespace Engine
