#include "engine/physics/body_list.h"

#include "engine/physics/physics_body.h"

namespace Engine {

BodyList::Iterator& BodyList::Iterator::operator++() {
  _at = _at->ListLinks().next;
  return *this;
}

void BodyList::PushBack(PhysicsBody& body) {
  Links& links = body.ListLinks();
  if (links.listed) return;
  links = {_last, nullptr, true};
  if (_last) {
    _last->ListLinks().next = &body;
  } else {
    _first = &body;
  }
  _last = &body;
}

void BodyList::Erase(PhysicsBody& body) {
  Links& links = body.ListLinks();
  if (!links.listed) return;
  (links.previous ? links.previous->ListLinks().next : _first) = links.next;
  (links.next ? links.next->ListLinks().previous : _last) = links.previous;
  links = {};
}

}  // namespace Engine
