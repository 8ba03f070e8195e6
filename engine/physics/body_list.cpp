/*
 * Keeps bodies in a doubly linked list whose links live in the bodies. Adding a listed body or
 * erasing an unlisted one changes nothing.
 */
#include "engine/physics/body_list.h"

#include "engine/physics/physics_body.h"

namespace Engine {

BodyList::Iterator& BodyList::Iterator::operator++() {
  // Erase clears a body's links, so step past a body before erasing it, or the walk ends there.
  _at = _at->ListLinks().next;
  return *this;
}

// The first body has no previous one, so it has to be recognised by the list's head.
bool BodyList::Listed(PhysicsBody& body) const { return body.ListLinks().previous || _first == &body; }

void BodyList::PushBack(PhysicsBody& body) {
  if (Listed(body)) return;
  Links& links = body.ListLinks();
  links = {_last, nullptr};
  if (_last) {
    _last->ListLinks().next = &body;
  } else {
    _first = &body;
  }
  _last = &body;
}

void BodyList::Erase(PhysicsBody& body) {
  if (!Listed(body)) return;
  Links& links = body.ListLinks();
  (links.previous ? links.previous->ListLinks().next : _first) = links.next;
  (links.next ? links.next->ListLinks().previous : _last) = links.previous;
  // Cleared links let the body be added again.
  links = {};
}

}  // namespace Engine
