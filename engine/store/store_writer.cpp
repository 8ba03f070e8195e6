/*
 * Passes texts from callers to one writing thread through a single slot. Write fills the slot, Run
 * empties it and saves through WriteNow, and Flush and the destructor wait for that to finish.
 * Under Emscripten, Write calls WriteNow directly and no thread starts.
 */
#include "engine/store/store_writer.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

#ifdef __EMSCRIPTEN__
#include "engine/store/browser_storage.h"
#endif

namespace Engine {

StoreWriter::StoreWriter(std::filesystem::path path) : _path(std::move(path)) {}

StoreWriter::~StoreWriter() {
  if (!_thread.joinable()) return;
  {
    std::lock_guard lock(_mutex);
    _stop = true;  // the thread writes what is pending before it ends
  }
  _changed.notify_all();
  _thread.join();
}

bool StoreWriter::WriteNow(const std::string& text) const {
  const std::string error = AtomicFile::Write(_path, text);
  if (!error.empty()) {
    Log::Errorf("settings not saved to {}: {}", _path.string(), error);
    return false;
  }
#ifdef __EMSCRIPTEN__
  BrowserStorage::Persist();
#endif
  return true;
}

void StoreWriter::Write(std::string text) {
#ifdef __EMSCRIPTEN__
  _lastFailed = !WriteNow(text);
#else
  {
    std::lock_guard lock(_mutex);
    _pending = std::move(text);
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
  }
  // The thread and Flush callers wait on the same condition, so waking just one could miss the
  // thread.
  _changed.notify_all();
#endif
}

bool StoreWriter::Flush() {
  std::unique_lock lock(_mutex);
  // Both checks are needed: during a write the slot is already empty and only _busy shows the
  // work.
  _changed.wait(lock, [this] { return !_pending && !_busy; });
  return !_lastFailed;
}

bool StoreWriter::LastFailed() {
  std::lock_guard lock(_mutex);
  return _lastFailed;
}

void StoreWriter::Run() {
  std::unique_lock lock(_mutex);
  while (true) {
    _changed.wait(lock, [this] { return _pending || _stop; });
    // Returns only on an empty slot, so a stop request still lets pending text be written.
    if (!_pending) return;
    const std::string text = std::move(*_pending);
    _pending.reset();
    _busy = true;
    lock.unlock();
    const bool landed = WriteNow(text);
    lock.lock();
    _busy = false;
    _lastFailed = !landed;
    _changed.notify_all();
  }
}

}  // namespace Engine
