/*
 * Checks a web address and hands it to a launcher, which by default opens the system browser. Open
 * asks RefusalOf first, logs any reason it gives, and calls the launcher only when there is none.
 * The launcher sits behind one replaceable function object, so SetLauncher can redirect later
 * calls.
 */
#include "engine/platform/url_opener.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace Engine {
namespace {

constexpr std::size_t MaxAddressLength = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length test comes first because std::equal reads as many characters of the text as the
  // prefix has. The casts are needed since tolower is undefined for negative char values.
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool LaunchSystemBrowser(const std::string& address) {
#ifdef __EMSCRIPTEN__
  // The address travels as a string argument, never as script text.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  return true;
#else
  std::string program = "xdg-open";
  std::string argument = address;
  // The argument list must end in a null pointer. No shell is involved, so characters such as & in
  // the address reach the program unchanged.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error code directly instead of setting errno.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Errorf("cannot open {}: xdg-open could not be started ({})", address, std::strerror(error));
    return false;
  }
  // The browser helper returns quickly; reap it off the main thread so no zombie is left.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True means only that the helper was started; its exit status is discarded.
  return true;
#endif
}

// Returns a reference, so that SetLauncher can replace the stored launcher; the default is put in
// on first use.
UrlOpener::Launcher& CurrentLauncher() {
  static UrlOpener::Launcher launcher = LaunchSystemBrowser;
  return launcher;
}

}  // namespace

std::string UrlOpener::RefusalOf(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (address.size() > MaxAddressLength)
    return fmt::format("the address is longer than {} characters", MaxAddressLength);
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "the address holds a space or a control character";
  }
  std::string_view rest;
  if (StartsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return "only http and https addresses are opened";
  }
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.front() == '@' || host.front() == ':') return "the address has no host";
  return {};
}

bool UrlOpener::Open(std::string_view address) {
  const std::string refusal = RefusalOf(address);
  if (!refusal.empty()) {
    constexpr std::size_t MaxShown = 120;  // a hostile address must not flood the log
    Log::Errorf("refused to open the web address \"{}{}\": {}", address.substr(0, MaxShown),
                address.size() > MaxShown ? "..." : "", refusal);
    return false;
  }
  return CurrentLauncher()(std::string(address));
}

// Returns the launcher that was in place, so a caller can put it back later; passing an empty one
// restores the system browser.
UrlOpener::Launcher UrlOpener::SetLauncher(Launcher launcher) {
  Launcher previous = std::move(CurrentLauncher());
  CurrentLauncher() = launcher ? std::move(launcher) : Launcher(LaunchSystemBrowser);
  return previous;
}

}  // namespace Engine
