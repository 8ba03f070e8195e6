// A standard allocator over the shared slab pool, for the small arrays that scene objects
// keep (their components, their nodes' children): they then live among the objects' own
// slots instead of costing a C heap block (and its header) each. Builds with
// AddressSanitizer keep the plain heap, as SlabAllocated does.
#pragma once

#include <cstddef>
#include <new>

#include "engine/core/address_sanitizer.h"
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
#if SQUADRUN_ADDRESS_SANITIZER
    return static_cast<T*>(::operator new(n * sizeof(T)));
#else
    return static_cast<T*>(SlabPool::Shared().Allocate(n * sizeof(T)));
#endif
  }
  void deallocate(T* p, std::size_t n) noexcept {
#if SQUADRUN_ADDRESS_SANITIZER
    (void)n;
    ::operator delete(p);
#else
    SlabPool::Shared().Free(p, n * sizeof(T));
#endif
  }

  friend bool operator==(const SlabAllocator&, const SlabAllocator&) { return true; }
};

}  // namespace Engine
