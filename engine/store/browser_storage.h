// The browser keeps the data folder (mounted by the page from IndexedDB before the game
// starts) only when told: Persist copies the in-memory files to IndexedDB in the
// background, after each save. Only in the browser build.
#pragma once

namespace Engine::BrowserStorage {

void Persist();

}  // namespace Engine::BrowserStorage
