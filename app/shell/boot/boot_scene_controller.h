// The boot scene's controller: shows the boot screen for a moment between two fades, then
// hands over to the title scene. The scene starts under the folded fader.
#pragma once

#include "engine/core/component.h"
#include "engine/routines/routine.h"

namespace App::Shell {

class BootSceneController final : public Engine::Component {
 public:
  static constexpr const char* NextScene = "TitleScene";

 protected:
  void Awake() override;

 private:
  Engine::Routine BootSequence();
};

}  // namespace App::Shell
