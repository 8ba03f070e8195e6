#include "engine/core/component_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace Engine {

ComponentList::Entry ComponentList::EntryOf(Component& component) {
  return {component._objectOrder, component._order, &component};
}

ComponentList::Entry* ComponentList::Find(const Component& component) {
  const Entry key{component._objectOrder, component._order, nullptr};
  auto it = std::lower_bound(_entries.begin(), _entries.end(), key, Before);
  if (it == _entries.end() || Before(key, *it)) return nullptr;
  return &*it;
}

bool ComponentList::Contains(const Component& component) const {
  auto* self = const_cast<ComponentList*>(this);
  if (const Entry* e = self->Find(component); e && e->component == &component) return true;
  return std::any_of(_joining.begin(), _joining.end(), [&](const Entry& e) { return e.component == &component; });
}

void ComponentList::Add(Component& component) {
  ++_count;
  const Entry entry = EntryOf(component);
  // Past the last entry (a component new to the scene, the common case): it has no old place.
  const bool last = _entries.empty() || Before(_entries.back(), entry);
  // Its own old place, left as a gap: during a walk, one it left after the walk began, so it
  // is met again if the walk has not passed it yet.
  if (Entry* gap = last ? nullptr : Find(component)) {
    gap->component = &component;
    --_gaps;
    return;
  }
  if (_walking > 0) {
    _joining.push_back(entry);
    return;
  }
  if (last) {
    _entries.push_back(entry);
    return;
  }
  _entries.insert(std::upper_bound(_entries.begin(), _entries.end(), entry, Before), entry);
}

void ComponentList::Remove(Component& component) {
  if (Entry* e = Find(component); e && e->component == &component) {
    e->component = nullptr;
    ++_gaps;
    --_count;
    if (_walking == 0 && _gaps > _entries.size() / 2) Settle();
    return;
  }
  // From the back: what leaves during a walk mostly joined in it a moment ago.
  const auto joined =
      std::find_if(_joining.rbegin(), _joining.rend(), [&](const Entry& e) { return e.component == &component; });
  if (joined == _joining.rend()) return;
  _joining.erase(std::next(joined).base());
  --_count;
}

void ComponentList::Settle() {
  if (_gaps > 0) {
    std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
    _gaps = 0;
  }
  if (_joining.empty()) return;
  std::sort(_joining.begin(), _joining.end(), Before);
  const auto middle = static_cast<std::ptrdiff_t>(_entries.size());
  _entries.insert(_entries.end(), _joining.begin(), _joining.end());
  _joining.clear();
  std::inplace_merge(_entries.begin(), _entries.begin() + middle, _entries.end(), Before);
}

}  // namespace Engine
