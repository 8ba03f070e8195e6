/*
 * Plays the boot screen as a single coroutine, started when the controller wakes, in which every
 * step waits for the one before it.
 */
#include "app/shell/boot/boot_scene_controller.h"

#include "engine/core/component_registry.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {

REGISTER_COMPONENT(BootSceneController, "BootSceneController");

using Pavobox::UserInterfaces::ScreenFader;

void BootSceneController::Awake() { Engine::StartRoutine(*this, BootSequence()); }

Engine::Routine BootSceneController::BootSequence() {
  co_await Engine::WaitSeconds{0.2f};
  co_await ScreenFader::FadeIn();
  co_await Engine::WaitSeconds{0.8f};
  co_await ScreenFader::FadeOut();
  // Reached once the fade out has finished, so the change of scene happens behind the covered
  // screen.
  Engine::World::LoadScene(NextScene);
}

}  // namespace App::Shell
