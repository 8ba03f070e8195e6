// Writes a settings file off the frame: a save waits for the disk (two fsyncs), which takes
// tens of milliseconds while another process writes. The text handed over is written by a
// thread of its own, atomically (AtomicFile), the latest text winning over any not written
// yet; a failed write is logged with the file's name. Flush waits for every write handed
// over so far, and destruction flushes, so nothing handed over is lost. In the browser
// build, which has no threads, each text is written at once.
//
// Synchronisation: one mutex guards the pending text, the busy and stop flags and the
// result of the last write; the thread takes the pending text under it, writes without it
// (it alone touches the file), then records the result under it and wakes the waiters. The
// caller's own data is never shared: the thread gets a copy of the text.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Engine {

class StoreWriter {
 public:
  explicit StoreWriter(std::filesystem::path path);
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Hands the text over; it replaces a text handed over before and not yet written.
  void Write(std::string text);
  // Waits until every text handed over is written; false when the last write failed.
  bool Flush();
  // Whether the last write finished failed (one still being written is not counted).
  bool LastFailed();

 private:
  // Writes the text now; false (and an error on the log) when it did not land.
  bool WriteNow(const std::string& text) const;
  void Run();

  std::filesystem::path _path;
  std::mutex _mutex;
  std::condition_variable _changed;
  std::optional<std::string> _pending;
  bool _busy = false;
  bool _stop = false;
  bool _lastFailed = false;
  std::thread _thread;  // started at the first write, last so that it starts after the rest
};

}  // namespace Engine
