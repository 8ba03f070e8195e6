#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include "engine/core/browser_console.h"
#endif

namespace Engine {
namespace {

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

// Lines come from other threads too (the settings writer): one at a time, sink swaps included.
std::recursive_mutex& LogMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

bool& DebugEnabled() {
  static bool enabled = true;
  return enabled;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Debug && !DebugEnabled()) return;
  std::lock_guard lock(LogMutex());
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
#ifdef __EMSCRIPTEN__
  BrowserConsole::Write(level, std::string(Prefix(level)).append(message));
#else
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
#endif
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetDebugEnabled(bool enabled) { DebugEnabled() = enabled; }

LogCapture::LogCapture() {
  _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const auto& line : _lines) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : _lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace Engine
