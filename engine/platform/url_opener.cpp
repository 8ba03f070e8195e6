#include "engine/platform/url_opener.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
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

void LaunchSystemBrowser(const std::string& address, std::shared_ptr<UrlOpener::Opening> opening) {
#ifdef __EMSCRIPTEN__
  // The address travels as a string argument, never as script text. A page opened without an
  // opener gives nothing back to tell a blocked window by.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  opening->Finish(true);
#else
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The helper's own chatter (each browser it tried) stays off the game's terminal; the
  // game says in one line what came of it.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) {
    Log::Errorf("cannot open {}: xdg-open could not be started ({})", address, std::strerror(error));
    opening->Finish(false);
    return;
  }
  // The helper answers when it has found a browser, or none; wait for it off the main thread,
  // so that no zombie is left either.
  std::thread([pid, address, opening] {
    int status = 0;
    const bool waited = waitpid(pid, &status, 0) == pid;
    const bool opened = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!opened) {
      Log::Errorf("cannot open {}: xdg-open found no browser that could ({})", address,
                  waited && WIFEXITED(status) ? fmt::format("exit status {}", WEXITSTATUS(status)) : "it did not end");
    }
    opening->Finish(opened);
  }).detach();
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

std::shared_ptr<const UrlOpener::Opening> UrlOpener::Open(std::string_view address) {
  auto opening = std::make_shared<Opening>();
  const std::string refusal = RefusalOf(address);
  if (!refusal.empty()) {
    constexpr std::size_t MaxShown = 120;  // a hostile address must not flood the log
    Log::Errorf("refused to open the web address \"{}{}\": {}", address.substr(0, MaxShown),
                address.size() > MaxShown ? "..." : "", refusal);
    opening->Finish(false);
    return opening;
  }
  CurrentLauncher()(std::string(address), opening);
  return opening;
}

// Returns the launcher that was in place, so a caller can put it back later; passing an empty one
// restores the system browser.
UrlOpener::Launcher UrlOpener::SetLauncher(Launcher launcher) {
  Launcher previous = std::move(CurrentLauncher());
  CurrentLauncher() = launcher ? std::move(launcher) : Launcher(LaunchSystemBrowser);
  return previous;
}

}  // namespace Engine
