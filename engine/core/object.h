// Lifetime tracking shared by everything that can be destroyed while others still refer
// to it: scene objects, components, materials. A Ref reads as none once its target is gone,
// so no raw pointer has to outlive its object.
#pragma once

#include <memory>

namespace Engine {

class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Made on first use: most objects are never referred to by a handle.
  std::weak_ptr<char> LifeToken() const {
    if (!_life) _life = std::make_shared<char>(0);
    return _life;
  }
  // True once Destroy was called; the object itself goes at the end of the frame.
  bool IsDestroying() const { return _destroying; }

 private:
  friend class SceneGraph;
  friend class Destroyer;
  mutable std::shared_ptr<char> _life;
  bool _destroying = false;
};

// Weak handle to an Object-derived T.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _target(target), _life(target ? target->LifeToken() : std::weak_ptr<char>()) {}
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return _life.expired() ? nullptr : _target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* _target = nullptr;
  std::weak_ptr<char> _life;
};

}  // namespace Engine
