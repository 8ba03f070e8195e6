#include "engine/core/frame_hooks.h"

#include "engine/core/component.h"

namespace Engine {

bool FrameHooks::Live(const Component& c) { return c._enabledCalled && !c.IsDestroying(); }

template <typename Call>
void FrameHooks::RunHook(ComponentList& list, std::uint8_t hook, Call call) {
  list.ForEach([&](Component& c) {
    if (!c._started || !Live(c)) return;
    call(c);
    // The empty default ran: the hook is unused for the component's whole type.
    if (c._unusedHooks & hook) {
      list.Remove(c);
      _unusedByType[&typeid(c)] |= hook;
    }
  });
}

void FrameHooks::Enter(Component& c) {
  if (const auto it = _unusedByType.find(&typeid(c)); it != _unusedByType.end()) c._unusedHooks |= it->second;
  // A type known to take no hook at all needs no Start call to be let into lists it never
  // joins: it counts as started at once, and a stage's scenery never fills the Start list.
  constexpr std::uint8_t allHooks =
      Component::StartHook | Component::FixedUpdateHook | Component::UpdateHook | Component::LateUpdateHook;
  if (!c._started) {
    if ((c._unusedHooks & allHooks) == allHooks) {
      c._started = true;
    } else {
      _starting.Add(c);
    }
  }
  if (!(c._unusedHooks & Component::FixedUpdateHook)) _fixedUpdating.Add(c);
  if (!(c._unusedHooks & Component::UpdateHook)) _updating.Add(c);
  if (!(c._unusedHooks & Component::LateUpdateHook)) _lateUpdating.Add(c);
  if (const std::type_info* type = c.LiveListType()) {
    ComponentList* list = Listed(*type);
    if (!list)
      list = _byType.emplace_back(TypeList{type, std::make_unique<ComponentList>(ComponentList::OfType)}).list.get();
    list->Add(c);
  }
}

void FrameHooks::Leave(Component& c) {
  _starting.Remove(c);
  _fixedUpdating.Remove(c);
  _updating.Remove(c);
  _lateUpdating.Remove(c);
  // Never listed by type, or already left: no need to ask for its type.
  if (c._listPlaces[ComponentList::OfType] & ComponentList::Gap) return;
  if (const std::type_info* type = c.LiveListType()) {
    if (ComponentList* list = Listed(*type)) list->Remove(c);
  }
}

ComponentList* FrameHooks::Listed(const std::type_info& type) const {
  for (const TypeList& t : _byType) {
    if (*t.type == type) return t.list.get();
  }
  return nullptr;
}

void FrameHooks::RunStarts() {
  _starting.ForEach([&](Component& c) {
    _starting.Remove(c);
    if (c._started || !Live(c)) return;
    c._started = true;
    c.Start();
    if (c._unusedHooks & Component::StartHook) _unusedByType[&typeid(c)] |= Component::StartHook;
  });
}

void FrameHooks::RunFixedUpdates() {
  RunHook(_fixedUpdating, Component::FixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
}

void FrameHooks::RunUpdates() {
  RunHook(_updating, Component::UpdateHook, [](Component& c) { c.Update(); });
}

void FrameHooks::RunLateUpdates() {
  RunHook(_lateUpdating, Component::LateUpdateHook, [](Component& c) { c.LateUpdate(); });
}

}  // namespace Engine
