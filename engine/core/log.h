// Debug and error log. Lines go to standard error unless a sink is installed
// (tests install one with LogCapture to read what was reported). Messages quote file
// content (keys, names, paths), so every line is made printable before any sink sees it: a
// key holding a terminal's escape sequence cannot retitle or clear the terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Debug, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  template <typename... Args>
  static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
    Debug(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // The text with every control character (C0, DEL, C1) and every byte that is no UTF-8
  // written as a visible escape (\x1B, \u009B); anything else, backslashes included, as it
  // is. Making printable text printable again changes nothing. For text that reaches a
  // terminal without the log (an error printed by main).
  static std::string Printable(std::string_view text);

  // Replaces the sink; returns the previous one. An empty sink restores standard error.
  static Sink SetSink(Sink sink);
  // Debug lines are dropped unless enabled (they are on by default).
  static void SetDebugEnabled(bool enabled);
};

// Collects log lines while alive; restores the previous sink on destruction.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return _lines; }
  // Number of lines of the level whose text contains the fragment.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;

 private:
  std::vector<Line> _lines;
  Log::Sink _previous;
};

}  // namespace Engine
