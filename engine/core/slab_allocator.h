// A standard allocator over the shared slab pool, for the small arrays that scene objects
// keep (their components, their nodes' children): they then live among the objects' own
// slots instead of costing a C heap block (and its header) each. It allocates as SlabAllocated
// does, so builds with AddressSanitizer keep the plain heap here too.
#pragma once

#include <cstddef>
#include <new>

#include "engine/core/slab_pool.h"

namespace Engine {

template <typename T>
class SlabAllocator {
 public:
  static_assert(alignof(T) <= SlabPool::Granule, "pool slots are only Granule aligned");
  using value_type = T;

  SlabAllocator() = default;
  template <typename U>
  SlabAllocator(const SlabAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(SlabAllocated::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { SlabAllocated::operator delete(p, n * sizeof(T)); }

  friend bool operator==(const SlabAllocator&, const SlabAllocator&) { return true; }
};

}  // namespace Engine
