// The best total score ever reached, kept in the persistent store under "BestScore". It is
// written only when a score beats it, and saved at once (atomically, off the frame), so a
// record survives the game being closed right after it.
#pragma once

#include <string>

namespace App::GameScene {

class BestScore {
 public:
  static constexpr const char* Key = "BestScore";

  // The stored best; 0 before any.
  static int Get();
  // Stores the score when it beats the best and saves the store; true when it did.
  static bool Record(int score);
  // "BEST 12,300", grouped as the device writes numbers.
  static std::string Line(int best);
};

}  // namespace App::GameScene
