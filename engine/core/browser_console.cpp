/*
 * Routes each log line to the console call for its level.
 */
#include "engine/core/browser_console.h"

#include <emscripten/console.h>

#include <string>

namespace Engine::BrowserConsole {

void Write(LogLevel level, std::string_view line) {
  // The view may lack the terminating null that the C calls need.
  const std::string text(line);
  switch (level) {
    case LogLevel::Debug:
      emscripten_console_log(text.c_str());
      return;
    case LogLevel::Warning:
      emscripten_console_warn(text.c_str());
      return;
    case LogLevel::Error:
      emscripten_console_error(text.c_str());
      return;
  }
  // A level that no case names still gets out, as an error.
  emscripten_console_error(text.c_str());
}

}  // namespace Engine::BrowserConsole
