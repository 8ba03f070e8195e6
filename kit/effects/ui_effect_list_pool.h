// Process-wide pools of lists, one per element type: a list comes back emptied but keeps its
// capacity, so an effect that fills a list on every rebuild allocates only while the lists
// grow to their working size.
#pragma once

#include <vector>

#include "kit/effects/ui_effect_object_pool.h"

namespace Pavobox::Effects {

template <typename T>
class UIEffectListPool {
 public:
  static std::vector<T>& Get() { return Pool().Get(); }
  static void Release(std::vector<T>& list) { Pool().Release(list); }
  static UIEffectObjectPool<std::vector<T>>& Pool() {
    static UIEffectObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& list) { list.clear(); });
    return pool;
  }
};

}  // namespace Pavobox::Effects
