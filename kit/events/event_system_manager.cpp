/*
 * Saves and sets the enabled flag of one cached event system. Pushes and overwrites reach it
 * through GetEventSystem, which makes one when none is found, while pops use FindEventSystem,
 * which does not. The saved flags belong to the manager, so they outlive the event system they
 * were read from.
 */
#include "kit/events/event_system_manager.h"

#include "engine/core/service.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace Pavobox::UserInterfaces {

using Pavobase::Navigators::Navigator;

EventSystemManager& EventSystemManager::Instance() {
  // The initialiser of a local static runs once, so the observer is registered a single time.
  static EventSystemManager* instance = [] {
    auto* made = new EventSystemManager();  // lives to the end of the process, like the navigator
    Navigator::AddObserver(*made);
    return made;
  }();
  return *instance;
}

void EventSystemManager::PushState(bool enabled) {
  Engine::EventSystem& system = GetEventSystem();
  // Read before the flag is set, or the pushed value itself would be saved.
  _enableState.push_back(system.Enabled());
  system.SetEnabled(enabled);
}

void EventSystemManager::PopState() {
  if (_enableState.empty()) return;
  const bool enabled = _enableState.back();
  _enableState.pop_back();
  if (Engine::EventSystem* system = FindEventSystem()) system->SetEnabled(enabled);
}

void EventSystemManager::OverwriteState(bool enabled) { GetEventSystem().SetEnabled(enabled); }

void EventSystemManager::ClearStates() { _enableState.clear(); }

void EventSystemManager::Notify(const Navigator::SceneChangeData& eventData) {
  // Only the cached reference goes; the saved flags stay for the pops that follow.
  if (eventData.Kind == Navigator::SceneChangeData::EventKind::BeforeSceneUnload) _eventSystem.Reset();
}

Engine::EventSystem* EventSystemManager::FindEventSystem() {
  // One that is being destroyed counts as gone, so the lookup below runs again.
  if (Engine::EventSystem* cached = _eventSystem.Get(); cached && !cached->IsDestroying()) return cached;
  Engine::UiSystem* ui = Engine::Service<Engine::UiSystem>::Find();
  _eventSystem = ui ? ui->PrimaryEventSystem() : nullptr;
  return _eventSystem.Get();
}

Engine::EventSystem& EventSystemManager::GetEventSystem() {
  if (Engine::EventSystem* found = FindEventSystem()) return *found;
  Engine::EventSystem& made = Engine::EventSystem::Current();
  _eventSystem = &made;
  return made;
}

}  // namespace Pavobox::UserInterfaces
