// Pavobox input blocking: switches the interface's event system on and off and restores
// exactly the state it found, through a stack of saved flags, so nested blockers (a dialog
// over a dialog) undo in reverse order. A plain process-wide object; it watches the scene
// navigator to forget its event system before a scene is left.
// Depends on the engine's EventSystem and on base/navigators.
//
// With no event system in the loaded scenes, a push or an overwrite makes the process's event
// system (the one every canvas routes through), so a state set before the first canvas exists
// is kept, not lost; a pop takes its value off the stack and, with no event system to apply
// it to (the engine is shutting down), makes none.
#pragma once

#include <vector>

#include "base/navigators/navigator.h"
#include "engine/core/object.h"

namespace Engine {
class EventSystem;
}

namespace Pavobox::UserInterfaces {

class EventSystemManager final : public Pavobase::Navigators::Navigator::Observer {
 public:
  // Made and registered with the navigator on first access; lives to the end of the process.
  static EventSystemManager& Instance();

  // Saves the current enabled flag, then sets it.
  void PushState(bool enabled);
  // Restores the last saved flag; nothing on an empty stack.
  void PopState();
  // Sets the flag now; the stack is untouched.
  void OverwriteState(bool enabled);
  // Forgets every saved flag; the flag itself is untouched.
  void ClearStates();
  // Saved flags, for tests and diagnostics.
  std::size_t Depth() const { return _enableState.size(); }

  void Notify(const Pavobase::Navigators::Navigator::SceneChangeData& eventData) override;

 private:
  EventSystemManager() = default;
  // The cached event system while it lives, else the one of the loaded scenes, or none.
  Engine::EventSystem* FindEventSystem();
  // The event system, made when there is none.
  Engine::EventSystem& GetEventSystem();

  Engine::Ref<Engine::EventSystem> _eventSystem;
  std::vector<bool> _enableState;
};

}  // namespace Pavobox::UserInterfaces
