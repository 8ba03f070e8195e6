// The Object Pool pattern for interface effects: a stack of reusable items, so an effect
// that needs a scratch object on every mesh rebuild makes it once. The pool owns every item
// it makes; Get lends one out and Release takes it back. An item released while it is already
// back in the pool, or one the pool never made, is a caller's error: it is logged and the
// item is not taken, so no item is ever lent out twice.
// Main thread only (interface meshes are rebuilt there). Depends on the engine's log.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace Pavobox::Effects {

template <typename T>
class UIEffectObjectPool {
 public:
  using Action = std::function<void(T&)>;

  static constexpr const char* DoubleReleaseError =
      "Error Interno. Intentando destruir el objeto que ya se ha lanzado de la piscina.";

  // Either action may be empty.
  UIEffectObjectPool(Action actionOnGet, Action actionOnRelease)
      : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)) {}
  UIEffectObjectPool(const UIEffectObjectPool&) = delete;
  UIEffectObjectPool& operator=(const UIEffectObjectPool&) = delete;

  // How many items the pool has ever made.
  int countAll() const { return static_cast<int>(_all.size()); }
  int countInactive() const { return static_cast<int>(_stack.size()); }
  int countActive() const { return countAll() - countInactive(); }

  // The last released item, or a new one when none is back.
  T& Get() {
    T* item;
    if (!_stack.empty()) {
      item = _stack.back();
      _stack.pop_back();
    } else {
      item = _all.emplace_back(std::make_unique<T>()).get();
    }
    if (_actionOnGet) _actionOnGet(*item);
    return *item;
  }

  void Release(T& item) {
    if (std::find(_stack.begin(), _stack.end(), &item) != _stack.end()) {
      Engine::Log::Error(DoubleReleaseError);
      return;
    }
    const bool ours =
        std::any_of(_all.begin(), _all.end(), [&](const std::unique_ptr<T>& made) { return made.get() == &item; });
    if (!ours) {
      Engine::Log::Error("UIEffectObjectPool: an item this pool did not make was released to it; it is not taken");
      return;
    }
    if (_actionOnRelease) _actionOnRelease(item);
    _stack.push_back(&item);
  }

 private:
  std::vector<T*> _stack;
  std::vector<std::unique_ptr<T>> _all;
  Action _actionOnGet;
  Action _actionOnRelease;
};

}  // namespace Pavobox::Effects
