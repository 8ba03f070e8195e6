// The attribution service layer: a configuration made from an app token and an environment,
// a log level, and one start per process. This build sends nothing anywhere; starting logs
// what the service would have been configured with, so the set-up can still be checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warning, Error, Suppress };

class AttributionConfig {
 public:
  // A configuration, or none (with the reason on the log) when the token is not twelve
  // lower-case letters.
  static std::optional<AttributionConfig> Create(std::string_view appToken, AttributionEnvironment environment);
  // Why a token is refused, or empty when it is well formed.
  static std::string TokenRefusal(std::string_view appToken);

  void SetLogLevel(AttributionLogLevel level) { _logLevel = level; }
  const std::string& AppToken() const { return _appToken; }
  AttributionEnvironment Environment() const { return _environment; }
  AttributionLogLevel LogLevel() const { return _logLevel; }

 private:
  AttributionConfig(std::string appToken, AttributionEnvironment environment)
      : _appToken(std::move(appToken)), _environment(environment) {}
  std::string _appToken;
  AttributionEnvironment _environment;
  AttributionLogLevel _logLevel = AttributionLogLevel::Info;
};

class AttributionService {
 public:
  // Starts the service once per process; a second start is ignored with a warning and
  // returns false.
  static bool Start(const AttributionConfig& config);
  static bool IsStarted();
  // Forgets the start (tests).
  static void ResetForTests();
};

}  // namespace Engine
