#include "engine/store/browser_storage.h"

#include <emscripten.h>

namespace Engine::BrowserStorage {

namespace {

// One copy at a time: a save during a copy asks for one more after it, which carries the
// newest files. (JavaScript; the formatter would break its operators apart.)
// clang-format off
EM_JS(void, SyncToIndexedDb, (), {
  var storage = Module.squadrunStorage || (Module.squadrunStorage = {running: false, again: false});
  if (storage.running) {
    storage.again = true;
    return;
  }
  function run() {
    storage.running = true;
    storage.again = false;
    FS.syncfs(false, function(error) {
      storage.running = false;
      if (error) console.error("squadrun: the settings could not be kept in the browser: " + error);
      if (storage.again) run();
      else if (Module.onStoragePersisted) Module.onStoragePersisted();
    });
  }
  run();
});
// clang-format on

}  // namespace

void Persist() { SyncToIndexedDb(); }

}  // namespace Engine::BrowserStorage
