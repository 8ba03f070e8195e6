// The application's start-up hook, run once before any object of the first scene wakes: the
// frame rate, the attribution service, the process-wide screen fader (folded, so the first
// scene starts covered) and the process-wide sound manager.
#pragma once

namespace App {

class Bootstrap {
 public:
  static constexpr const char* FaderTemplate = "Prefabs/UI/Fader";
  static constexpr float FadeSpan = 0.2f;

  static void InitializeApplication();
};

}  // namespace App
