// A live list of components in the order the scene keeps them (objects in creation order,
// each object's components in the order they were added), which the frame walks instead of
// searching the scene. Components join when they go live (OnEnable) and leave when they stop
// (OnDisable, destruction); a frame's cost then follows the live components, not the scene.
//
// A walk meets the components listed when it began, each only while it is still listed: one
// that leaves is skipped from then on, and one that comes back before the walk reaches it is
// met; components new to the list wait until the walk ends. Each component keeps its place in
// the list (one per Slot, as a component sits in several lists at once), so leaving only
// clears that entry; the gaps are closed after a walk, so taking a whole scene down costs no
// more than putting it up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Component;

class ComponentList {
 public:
  // Which of the component's stored places the list uses: one per list a component can be in
  // at the same time.
  enum Slot : std::uint8_t { Starting, FixedUpdating, Updating, LateUpdating, OfType, SlotCount };

  explicit ComponentList(Slot slot) : _slot(slot) {}

  // Adds the component, which must not be listed already (components join once each time
  // they go live, and leave when they stop).
  void Add(Component& component);
  // Takes the component out, if listed.
  void Remove(Component& component);
  bool Contains(const Component& component) const;
  // Listed components, walking included.
  std::size_t Count() const { return _count; }

  // The first listed component that passes the test, or none.
  template <typename Test>
  Component* First(Test&& test) const {
    const Entry* first = nullptr;
    for (const Entry& e : _entries) {
      if (Component* c = e.Listed(); c && test(*c)) {
        first = &e;
        break;
      }
    }
    for (const Entry& e : _joining) {  // unsorted, and may come before the listed ones
      if (test(*e.Listed()) && (!first || Before(e, *first))) first = &e;
    }
    return first ? first->Listed() : nullptr;
  }

  // Calls visit(component) for every component listed when the walk began, in order, skipping
  // those that left meanwhile. Walks may nest.
  template <typename Visit>
  void ForEach(Visit&& visit) {
    if (_walking == 0 && (_gaps > 0 || !_joining.empty())) Settle();
    ++_walking;
    const std::size_t end = _entries.size();
    for (std::size_t i = 0; i < end; ++i) {
      if (Component* c = _entries[i].Listed()) visit(*c);
    }
    if (--_walking == 0) Settle();
  }

  // A component's stored place: an index into the entries, into the components joining during
  // a walk (Joining), or of the gap it left (Gap), which it takes back if it returns before
  // the gaps are closed. Places are checked against the entry they name, so one gone stale
  // is harmless.
  static constexpr std::uint32_t Unlisted = 0xffffffffu;
  static constexpr std::uint32_t Joining = 0x80000000u;
  static constexpr std::uint32_t Gap = 0x40000000u;
  static constexpr std::uint32_t IndexMask = 0x3fffffffu;

 private:
  // 16 bytes, as a stage puts hundreds of thousands of entries in the lists at once: the
  // owner's place in creation order, and the component, or in a gap the order of the one that
  // left, marked by its lowest bit (a component's address has it clear). A component's own
  // order follows its owner's.
  struct Entry {
    std::uint64_t object = 0;
    std::uintptr_t held = 0;

    // Null in a gap.
    Component* Listed() const { return (held & 1u) ? nullptr : reinterpret_cast<Component*>(held); }
  };
  static Entry EntryOf(Component& component);
  // What a gap the component leaves holds.
  static std::uintptr_t GapOf(const Component& component);
  static std::uint64_t OrderOf(const Entry& e);
  static bool Before(const Entry& a, const Entry& b) {
    return a.object != b.object ? a.object < b.object : OrderOf(a) < OrderOf(b);
  }
  std::uint32_t& PlaceOf(const Component& component) const;
  // Stores the places of the entries from the first given on.
  void Renumber(std::size_t from);
  // Closes the gaps and puts the components that joined during walks in their places.
  void Settle();

  std::vector<Entry> _entries;  // in order, gaps included
  std::vector<Entry> _joining;  // added during a walk
  std::size_t _count = 0;
  std::size_t _gaps = 0;
  int _walking = 0;
  Slot _slot;
};

}  // namespace Engine
