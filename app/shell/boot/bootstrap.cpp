/*
 * Prepares the process-wide services and registers itself as a start-up hook, so no scene has to
 * call it.
 */
#include "app/shell/boot/bootstrap.h"

#include "app/shell/boot/attribution_helper.h"
#include "app/shell/boot/build_settings.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "kit/fader/screen_fader.h"

namespace App {

void Bootstrap::InitializeApplication() {
  Engine::Time::SetTargetFrameRate(60);
  // The result is dropped on purpose of the flow: a refused token must not keep the fader and
  // sound from being set up.
  AttributionHelper::Start(Shell::BuildSettings::Read().AttributionAppToken);
  Pavobox::UserInterfaces::ScreenFader::Create(FaderTemplate, FadeSpan);
  // Fold acts on the shared fader, so it has to come after Create.
  Pavobox::UserInterfaces::ScreenFader::Fold();
  Pavobase::Sounds::SoundManager::Instance();
}

REGISTER_STARTUP_HOOK(Bootstrap::InitializeApplication);

}  // namespace App
