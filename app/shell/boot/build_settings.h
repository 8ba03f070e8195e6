// Settings of the build that content, not code, decides: the publisher's contact page and the
// attribution app token, read from "BuildSettings.json" under the assets.
#pragma once

#include <string>

namespace App::Shell {

struct BuildSettings {
  static constexpr const char* ResourceFile = "BuildSettings.json";

  std::string ContactPageAddress;
  std::string AttributionAppToken;

  // Reads the current runtime's build settings (the document is cached by the resources). A
  // missing or malformed file or field is logged and leaves that setting empty: whoever uses
  // it refuses an empty value with its own message, and the game goes on.
  static BuildSettings Read();
};

}  // namespace App::Shell
