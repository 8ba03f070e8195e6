/*
 * Registers a static function as a start-up hook; it writes two debug lines and changes nothing
 * else.
 */
#include "kit/startup/initializer.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace Pavobox {

void Initializer::InitializeApplication() {
  Engine::Log::Debug("Run Initializer");
  Engine::Log::Debug("Initialized.");
}

REGISTER_STARTUP_HOOK(Initializer::InitializeApplication);

}  // namespace Pavobox
