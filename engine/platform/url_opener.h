// Opens a web address in the system's browser. Only http and https addresses are opened, and
// the browser is started with an argument vector, never through a shell, so an address from a
// setting cannot become a command. Anything else is refused with the reason on the log. The
// browser's helper answers later (it finds no browser, or starts one): each opening tells
// what became of it, so the game can say when no browser could open the address.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class UrlOpener {
 public:
  // What became of one address handed over; read on the main thread, finished on any.
  class Opening {
   public:
    // Opening until the helper has answered: while a browser it started in the foreground
    // runs, that may be long.
    enum class State { Opening, Opened, Failed };
    State Current() const { return _state.load(); }
    void Finish(bool opened) { _state.store(opened ? State::Opened : State::Failed); }

   private:
    std::atomic<State> _state{State::Opening};
  };
  // Starts the browser with one address; finishes the opening now or later, from any thread.
  using Launcher = std::function<void(const std::string& address, std::shared_ptr<Opening> opening)>;

  // Checks the address, then hands it to the launcher. A refused address, or a browser that
  // could not be started, is Failed at once with the reason on the log.
  static std::shared_ptr<const Opening> Open(std::string_view address);
  // Why an address may not be opened, or empty when it may.
  static std::string RefusalOf(std::string_view address);

  // Replaces the launcher (tests install a stand-in that records the call); returns the
  // previous one. An empty launcher restores the system's.
  static Launcher SetLauncher(Launcher launcher);
};

}  // namespace Engine
