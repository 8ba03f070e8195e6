// Opens a web address in the system's browser. Only http and https addresses are opened, and
// the browser is started with an argument vector, never through a shell, so an address from a
// setting cannot become a command. Anything else is refused with the reason on the log.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class UrlOpener {
 public:
  // Starts the browser with one address; true when it could be started.
  using Launcher = std::function<bool(const std::string& address)>;

  // Checks the address, then hands it to the launcher; false (and a logged reason) when the
  // address is refused or the browser could not be started.
  static bool Open(std::string_view address);
  // Why an address may not be opened, or empty when it may.
  static std::string RefusalOf(std::string_view address);

  // Replaces the launcher (tests install a stand-in that records the call); returns the
  // previous one. An empty launcher restores the system's.
  static Launcher SetLauncher(Launcher launcher);
};

}  // namespace Engine
