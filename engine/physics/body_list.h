// The physics world's attached bodies in attachment order, linked through the bodies
// themselves: a body joins and leaves in constant time, whatever the order of a teardown,
// and allocates nothing for it.
#pragma once

namespace Engine {

class PhysicsBody;

class BodyList {
 public:
  // Kept by each body (PhysicsBody::ListLinks). A body is listed when it has a previous one
  // or is the first.
  struct Links {
    PhysicsBody* previous = nullptr;
    PhysicsBody* next = nullptr;
  };

  class Iterator {
   public:
    explicit Iterator(PhysicsBody* at) : _at(at) {}
    PhysicsBody* operator*() const { return _at; }
    Iterator& operator++();
    bool operator==(const Iterator& other) const = default;

   private:
    PhysicsBody* _at;
  };

  void PushBack(PhysicsBody& body);
  // Does nothing for a body that is not listed.
  void Erase(PhysicsBody& body);
  bool Empty() const { return _first == nullptr; }
  PhysicsBody& Back() const { return *_last; }
  Iterator begin() const { return Iterator(_first); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  bool Listed(PhysicsBody& body) const;

  PhysicsBody* _first = nullptr;
  PhysicsBody* _last = nullptr;
};

}  // namespace Engine
