/*
 * Checks an app token, wraps it in a configuration and lets one start per process through. Create
 * is the public way to a configuration and refuses what TokenRefusal objects to, so Start can rely
 * on a well-formed token. The started flag is shared by the whole process and is cleared only by
 * ResetForTests.
 */
#include "engine/platform/attribution_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {
namespace {

constexpr std::size_t TokenLength = 12;
bool started = false;

std::string_view NameOf(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

std::string_view NameOf(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::Verbose:
      return "verbose";
    case AttributionLogLevel::Debug:
      return "debug";
    case AttributionLogLevel::Info:
      return "info";
    case AttributionLogLevel::Warning:
      return "warning";
    case AttributionLogLevel::Error:
      return "error";
    case AttributionLogLevel::Suppress:
      return "suppress";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

}  // namespace

std::string AttributionConfig::TokenRefusal(std::string_view appToken) {
  // An empty token passes this test, since there is no character to fail it, and is refused by its
  // length below. Length is counted in bytes, so an accented letter in UTF-8 counts as two.
  const bool lowerLetters = std::all_of(appToken.begin(), appToken.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (appToken.size() == TokenLength && lowerLetters) return {};
  return fmt::format("the attribution app token must be {} lower-case letters, not {} characters{}", TokenLength,
                     appToken.size(), lowerLetters ? "" : " with others than a to z");
}

std::optional<AttributionConfig> AttributionConfig::Create(std::string_view appToken,
                                                           AttributionEnvironment environment) {
  const std::string refusal = TokenRefusal(appToken);
  if (!refusal.empty()) {
    Log::Error(refusal);
    return std::nullopt;
  }
  return AttributionConfig(std::string(appToken), environment);
}

bool AttributionService::Start(const AttributionConfig& config) {
  if (started) {
    Log::Warning("the attribution service is started once per process; the second start is ignored");
    return false;
  }
  started = true;
  // The token identifies the app, but it still stays out of logs beyond its first letters.
  Log::Debugf(
      "attribution: would start with app token {}********** in the {} environment, log level {}; "
      "this build sends nothing",
      config.AppToken().substr(0, 2), NameOf(config.Environment()), NameOf(config.LogLevel()));
  return true;
}

bool AttributionService::IsStarted() { return started; }

void AttributionService::ResetForTests() { started = false; }

}  // namespace Engine
