// Starts the attribution service with the build's app token, in the production environment
// and with the service's own logging suppressed.
#pragma once

#include <string_view>

namespace App {

class AttributionHelper {
 public:
  // False (with the reason on the log) when the token is refused or the service was started
  // already; the game goes on either way.
  static bool Start(std::string_view appToken);
};

}  // namespace App
