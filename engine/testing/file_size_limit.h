// A full disk, simulated for the process: while a FileSizeLimit lives, a write past the limit
// fails with EFBIG (SIGXFSZ is ignored meanwhile), as a write on a full disk fails with
// ENOSPC. Used only by *_test.cpp files.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace Engine::Testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &_old);
    _oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &_old);
    ::signal(SIGXFSZ, _oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit _old{};
  sighandler_t _oldHandler;
};

}  // namespace Engine::Testing
