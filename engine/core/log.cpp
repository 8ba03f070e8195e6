/*
 * Makes each message printable, then hands it to the installed sink or, with none, to the browser
 * console or standard error. The sink, the mutex and the debug switch are function-local statics,
 * made on first use, so logging works even while other statics are being initialized. LogCapture
 * installs itself as the sink and puts the previous one back at its end, so nested captures must
 * end in the reverse of the order they began.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>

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
  // Recursive, because Write holds it while the sink runs: a sink that logs or swaps the sink on
  // the same thread would otherwise deadlock.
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

// Length of the well-formed UTF-8 sequence at the start of text (1 for ASCII), or 0.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // 80 to BF only continue a sequence, C0 and C1 could only start overlong ones, and F5 and up
  // would pass U+10FFFF.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  // ED A0 80 would decode to U+D800, the first surrogate.
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return length;
}

}  // namespace

std::string Log::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text.substr(i));
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      // Steps one byte, not a whole sequence, so that a good character right after a broken one
      // survives: E6 97 'a' gives \xE6\x97a.
      out += fmt::format("\\x{:02X}", lead);
      ++i;
    } else if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Debug && !DebugEnabled()) return;
  const std::string printable = Printable(message);
  std::lock_guard lock(LogMutex());
  if (CurrentSink()) {
    CurrentSink()(level, printable);
    return;
  }
#ifdef __EMSCRIPTEN__
  BrowserConsole::Write(level, std::string(Prefix(level)).append(printable));
#else
  std::fprintf(stderr, "%s%s\n", Prefix(level), printable.c_str());
#endif
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  // A moved-from std::function has an unspecified value; the assignment that follows gives the
  // sink a definite one again.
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
