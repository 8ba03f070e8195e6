// The browser's console as the log's output in the web build: each line goes out at its
// level (console.log, console.warn, console.error), so the page's error count holds only
// errors. Only in the browser build.
#pragma once

#include <string_view>

#include "engine/core/log.h"

namespace Engine::BrowserConsole {

// Writes one whole line, already carrying its level's prefix.
void Write(LogLevel level, std::string_view line);

}  // namespace Engine::BrowserConsole
