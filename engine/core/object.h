// Lifetime tracking shared by everything that can be destroyed while others still refer
// to it: scene objects, components, materials. A Ref reads as none once its target is gone,
// so no raw pointer has to outlive its object.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/misuse.h"
#include "engine/core/slab_pool.h"

namespace Engine {

// Outlives its object while handles to it remain, so that they can tell it is gone. Counted
// without atomics: objects and their handles belong to the main thread.
class LifeToken : public SlabAllocated {
 public:
  bool Alive() const { return _alive; }
  void Hold() { ++_handles; }
  void Release() {
    if (--_handles == 0 && !_alive) Free();
  }
  // Its object is going.
  void Orphan() {
    if (_handles == 0) {
      Free();
    } else {
      _alive = false;
    }
  }

 private:
  // Out of line: where copies of a handle are inlined, GCC cannot see that a count stays above
  // zero and warns of a use after free.
  void Free();

  std::size_t _handles = 0;
  bool _alive = true;
};

class Object {
 public:
  Object() = default;
  virtual ~Object() {
    if (_life) _life->Orphan();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True once Destroy was called; the object itself goes at the end of the frame.
  bool IsDestroying() const { return _destroying; }

 private:
  template <typename T>
  friend class Ref;
  friend class SceneGraph;
  // Made on first use: most objects are never referred to by a handle. One pointer, so that
  // the small fields of derived classes fill the rest of the word after _destroying.
  LifeToken* Token() const {
    if (!_life) _life = new LifeToken();
    return _life;
  }
  mutable LifeToken* _life = nullptr;
  bool _destroying = false;
};

// Weak handle to an Object-derived T. Get() and bool ask whether the target is there; -> and *
// promise that it is, and stop the program naming the call when it is not.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _target(target), _life(target ? static_cast<const Object*>(target)->Token() : nullptr) {
    if (_life) _life->Hold();
  }
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
  Ref(const Ref& other) : _target(other._target), _life(other._life) {
    if (_life) _life->Hold();
  }
  Ref(Ref&& other) noexcept : _target(other._target), _life(std::exchange(other._life, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(_target, other._target);
    std::swap(_life, other._life);
    return *this;
  }
  ~Ref() {
    if (_life) _life->Release();
  }

  T* Get() const { return _life && _life->Alive() ? _target : nullptr; }
  T* operator->() const { return Target("Ref::operator->"); }
  T& operator*() const { return *Target("Ref::operator*"); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* Target(std::string_view call) const {
    T* target = Get();
    if (!target) [[unlikely]]
      MisuseFatal(call, "the handle names no object, or its object was destroyed");
    return target;
  }

  T* _target = nullptr;
  LifeToken* _life = nullptr;
};

}  // namespace Engine
