/*
 * Builds the service's configuration from the token and starts the service with it, returning
 * false before the start when the token yields no configuration.
 */
#include "app/shell/boot/attribution_helper.h"

#include "engine/platform/attribution_service.h"

namespace App {

bool AttributionHelper::Start(std::string_view appToken) {
  auto config = Engine::AttributionConfig::Create(appToken, Engine::AttributionEnvironment::Production);
  if (!config) return false;
  config->SetLogLevel(Engine::AttributionLogLevel::Suppress);
  return Engine::AttributionService::Start(*config);
}

}  // namespace App
