#include "app/shell/boot/boot_scene_controller.h"

#include "app/game/values/sound_ids.h"
#include "app/shell/title/title_scene_controller.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {

REGISTER_COMPONENT(BootSceneController, "BootSceneController");

using Pavobox::UserInterfaces::ScreenFader;

void BootSceneController::Awake() { Engine::StartRoutine(*this, BootSequence()); }

Engine::Routine BootSceneController::BootSequence() {
  co_await Engine::WaitSeconds{0.2f};
  co_await ScreenFader::FadeIn();
  // The title's sounds are decoded here, while the boot screen stands still and its wait runs,
  // and not in the title's first frame (the web build's Ogg Vorbis music takes a while).
  Pavobase::Sounds::SoundManager::Instance().Preload({TitleScene::Controllers::TitleSceneController::Music,
                                                      GameScene::SoundIds::StartGame, GameScene::SoundIds::UIClick});
  co_await Engine::WaitSeconds{0.8f};
  co_await ScreenFader::FadeOut();
  Engine::World::LoadScene(NextScene);
}

}  // namespace App::Shell
