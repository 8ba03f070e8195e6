// The frame's live lists (the Update Method pattern): for Start, FixedUpdate, Update and
// LateUpdate, the live components that take the hook, and for each type that systems look up
// every frame (cameras, lights, renderers), its live components; all in the scene's order
// (objects in creation order, then each object's components in the order added). A component
// joins when it goes live (OnEnable) and leaves when it stops (OnDisable, destruction); one
// that does not override a hook leaves that hook's list at its first call, and from then on
// components of its type do not join that list at all, so a frame costs what its live
// behaviours do, not a search of the scene. A type that turned out to take none of the hooks,
// Start included, joins none of these lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component_list.h"

namespace Engine {

class FrameHooks {
 public:
  void Enter(Component& component);
  void Leave(Component& component);

  // Each calls its hook on the live components listed when it began; Start once, before the
  // component's first FixedUpdate, Update or LateUpdate.
  void RunStarts();
  // Components waiting for their Start.
  std::size_t Starting() const { return _starting.Count(); }
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();

  // The live components of a listed type (Component::LiveListType), or none yet. Few types
  // are listed, so a scan beats hashing their names on every join and leave.
  ComponentList* Listed(const std::type_info& type) const;

  // Whether the component is live: enabled, on an active object, not being destroyed.
  static bool Live(const Component& c);

 private:
  // Calls the hook on the started, live components of the list; those whose hook turned out
  // to be the empty default leave it at once.
  template <typename Call>
  void RunHook(ComponentList& list, std::uint8_t hook, Call call);

  struct TypeList {
    const std::type_info* type;
    std::unique_ptr<ComponentList> list;  // handed out, so it stays where it is
  };
  ComponentList _starting{ComponentList::Starting};
  ComponentList _fixedUpdating{ComponentList::FixedUpdating};
  ComponentList _updating{ComponentList::Updating};
  ComponentList _lateUpdating{ComponentList::LateUpdating};
  std::vector<TypeList> _byType;
  // The hooks each component type (by its typeid's address) turned out not to override.
  std::unordered_map<const std::type_info*, std::uint8_t> _unusedByType;
};

}  // namespace Engine
