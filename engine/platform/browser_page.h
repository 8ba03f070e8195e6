// What the game tells the web page around it (web/index.html): the first frame is on the
// canvas (the loading screen goes), or the game stopped on an error (the page shows it).
// Only in the browser build.
#pragma once

namespace Engine::BrowserPage {

// Call after each drawn frame; the page hears of the first one only.
void FrameShown();
void Stopped(const char* message);

}  // namespace Engine::BrowserPage
