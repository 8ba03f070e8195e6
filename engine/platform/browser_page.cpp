/*
 * Forwards two events to callbacks that the page may define on its Module object; a callback the
 * page leaves out is skipped, and the first-frame call is made once per run.
 */
#include "engine/platform/browser_page.h"

#include <emscripten.h>

namespace Engine::BrowserPage {

namespace {

EM_JS(void, NotifyFirstFrame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, NotifyStopped, (const char* message), {
  if (Module.onStopped) Module.onStopped(UTF8ToString(message));
});

}  // namespace

void FrameShown() {
  static bool shown = false;
  if (shown) return;
  shown = true;
  NotifyFirstFrame();
}

void Stopped(const char* message) { NotifyStopped(message); }

}  // namespace Engine::BrowserPage
