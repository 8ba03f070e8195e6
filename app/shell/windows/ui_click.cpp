/*
 * Sends one fixed sound id to the shared sound manager, as a Se sound.
 */
#include "app/shell/windows/ui_click.h"

#include "app/game/values/sound_ids.h"
#include "base/sounds/sound_manager.h"

namespace App::Shell {

void PlayUiClick() {
  Pavobase::Sounds::SoundManager::Instance().Play(Pavobase::Sounds::SoundKind::Se, GameScene::SoundIds::UIClick, 0);
}

}  // namespace App::Shell
