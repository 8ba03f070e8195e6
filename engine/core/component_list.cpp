/*
 * Keeps a sorted array of components that can change while it is being walked. Each component
 * stores a 32-bit place, an index plus flag bits, so membership tests and removal go straight to
 * the entry. While _walking is above zero, _entries keeps its length: Remove overwrites an entry
 * with a gap and Add puts newcomers in _joining. Settle later brings both back into order and
 * rewrites the stored places, so it must run only when no walk is under way.
 */
#include "engine/core/component_list.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace Engine {

static_assert(alignof(Component) > 1, "a gap is told from a component by the lowest bit");

ComponentList::Entry ComponentList::EntryOf(Component& component) {
  return {component._owner->_order, reinterpret_cast<std::uintptr_t>(&component)};
}

std::uintptr_t ComponentList::GapOf(const Component& component) {
  // The shift frees the lowest bit for the mark: order 5 is held as 11, and OrderOf shifts it back
  // to 5. A gap thus still sorts where its component stood.
  return (static_cast<std::uintptr_t>(component._order) << 1) | 1u;
}

std::uint64_t ComponentList::OrderOf(const Entry& e) {
  const Component* c = e.Listed();
  return c ? c->_order : e.held >> 1;
}

std::uint32_t& ComponentList::PlaceOf(const Component& component) const {
  return const_cast<Component&>(component)._listPlaces[_slot];
}

bool ComponentList::Contains(const Component& component) const {
  const std::uint32_t place = PlaceOf(component);
  if (place == Unlisted || (place & Gap)) return false;
  const std::vector<Entry>& entries = (place & Joining) ? _joining : _entries;
  const std::size_t i = place & IndexMask;
  return i < entries.size() && entries[i].Listed() == &component;
}

void ComponentList::Add(Component& component) {
  ++_count;
  const Entry entry = EntryOf(component);
  std::uint32_t& place = PlaceOf(component);
  // Its own old place, left as a gap: during a walk, one it left after the walk began, so it
  // is met again if the walk has not passed it yet.
  if (place != Unlisted && (place & Gap) && !(place & Joining)) {
    const std::size_t i = place & IndexMask;
    if (i < _entries.size() && _entries[i].held == GapOf(component) && _entries[i].object == entry.object) {
      _entries[i].held = entry.held;
      place = static_cast<std::uint32_t>(i);
      --_gaps;
      return;
    }
  }
  if (_walking > 0) {
    place = Joining | static_cast<std::uint32_t>(_joining.size());
    _joining.push_back(entry);
    return;
  }
  // Past the last entry (a component new to the scene, the common case).
  if (_entries.empty() || Before(_entries.back(), entry)) {
    place = static_cast<std::uint32_t>(_entries.size());
    _entries.push_back(entry);
    return;
  }
  Settle();  // so that no gap keeps a place the insertion shifts
  const auto at = std::upper_bound(_entries.begin(), _entries.end(), entry, Before);
  // Taken before the insertion, which invalidates the iterator.
  const auto from = static_cast<std::size_t>(at - _entries.begin());
  _entries.insert(at, entry);
  Renumber(from);
}

void ComponentList::Remove(Component& component) {
  std::uint32_t& place = PlaceOf(component);
  if (place == Unlisted || (place & Gap)) return;
  const std::size_t i = place & IndexMask;
  if (place & Joining) {
    if (i >= _joining.size() || _joining[i].Listed() != &component) return;
    // Unordered until it settles, so the last one takes its place.
    _joining[i] = _joining.back();
    _joining.pop_back();
    // With four joining and index 1 removed, the entry from index 3 moves to 1 and its place
    // becomes 0x80000001. If the last one was removed, nothing moved.
    if (i < _joining.size()) PlaceOf(*_joining[i].Listed()) = Joining | static_cast<std::uint32_t>(i);
    place = Unlisted;
    --_count;
    return;
  }
  if (i >= _entries.size() || _entries[i].Listed() != &component) return;
  _entries[i].held = GapOf(component);
  place = Gap | static_cast<std::uint32_t>(i);
  ++_gaps;
  --_count;
  // With 10 entries the sixth gap triggers the clean-up, which spreads its cost over many
  // removals. During a walk it has to wait, as the walk's indices would shift.
  if (_walking == 0 && _gaps > _entries.size() / 2) Settle();
}

void ComponentList::Renumber(std::size_t from) {
  for (std::size_t i = from; i < _entries.size(); ++i) {
    if (Component* c = _entries[i].Listed()) PlaceOf(*c) = static_cast<std::uint32_t>(i);
  }
}

void ComponentList::Settle() {
  if (_gaps == 0 && _joining.empty()) return;
  if (_gaps > 0) {
    std::erase_if(_entries, [](const Entry& e) { return e.Listed() == nullptr; });
    _gaps = 0;
  }
  if (!_joining.empty()) {
    std::sort(_joining.begin(), _joining.end(), Before);
    // An offset rather than an iterator, since the insertion may reallocate; it marks where the
    // two sorted runs meet.
    const auto middle = static_cast<std::ptrdiff_t>(_entries.size());
    _entries.insert(_entries.end(), _joining.begin(), _joining.end());
    _joining.clear();
    std::inplace_merge(_entries.begin(), _entries.begin() + middle, _entries.end(), Before);
  }
  Renumber(0);
}

}  // namespace Engine
