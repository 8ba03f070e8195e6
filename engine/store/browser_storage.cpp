#include "engine/store/browser_storage.h"

#include <emscripten.h>

namespace Engine::BrowserStorage {

namespace {

// One copy at a time: a save during a copy asks for one more after it, which carries the
// newest files.
EM_JS(void, SyncToIndexedDb, (), {
  const storage = Module.squadrunStorage || (Module.squadrunStorage = {running : false, again : false});
  if (storage.running) {
    storage.again = true;
    return;
  }
  const run = () = > {
    storage.running = true;
    storage.again = false;
    FS.syncfs(
        false, (error) = > {
          storage.running = false;
          if (error) console.error("squadrun: the settings could not be kept in the browser: " + error);
          if (storage.again)
            run();
          else if (Module.onStoragePersisted)
            Module.onStoragePersisted();
        });
  };
  run();
});

}  // namespace

void Persist() { SyncToIndexedDb(); }

}  // namespace Engine::BrowserStorage
