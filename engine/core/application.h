// Whether the player is with the game: a window that lost its focus or was minimised, or a
// browser tab in the background, is not. The host tells the runtime when that changes; game
// code reads it to pause. Headless runs stay focused.
#pragma once

#include <cstdint>

namespace Engine {

// Owned by the runtime; Application reads the current runtime's copy.
struct FocusState {
  bool focused = true;
  std::uint64_t losses = 0;
};

class Application {
 public:
  static bool IsFocused();
  // How often focus was lost since the engine started. Comparing it with the count seen at
  // the last frame catches a loss even when focus came back before the next frame.
  static std::uint64_t FocusLosses();
};

}  // namespace Engine
