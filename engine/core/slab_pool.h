// Memory for the many small, short-lived objects of a scene (scene objects, components): one
// free list per 16-byte size class, carved from 64 KiB slabs that are kept for the life of
// the program. Freeing a scene hands its slots back to their lists instead of to the C
// heap, so the next scene's build neither pays for the heap merging tens of thousands of
// scattered chunks nor finds its objects spread over it: a slot freed last is handed out
// first, and a scene torn down child first is rebuilt in the same slots in the same order.
//
// Not thread safe: scene objects are made and destroyed on the main thread.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/core/address_sanitizer.h"

namespace Engine {

class SlabPool {
 public:
  static constexpr std::size_t Granule = 16;
  static constexpr std::size_t LargestPooled = 1024;
  static constexpr std::size_t SlabBytes = 64 * 1024;

  SlabPool() = default;
  ~SlabPool();
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  // The pool behind SlabAllocated; never destroyed, so objects freed during static
  // destruction still find it.
  static SlabPool& Shared();

  // Sizes above LargestPooled go to the C++ heap; Free must be given the size allocated.
  void* Allocate(std::size_t size);
  void Free(void* slot, std::size_t size) noexcept;

  // Slabs taken from the heap so far (each SlabBytes).
  std::size_t SlabCount() const { return _slabs.size(); }
  // Slots handed out and not yet freed.
  std::size_t LiveSlots() const { return _live; }
  // Their bytes, each slot rounded up to its size class.
  std::size_t LiveBytes() const { return _liveBytes; }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  struct SizeClass {
    FreeSlot* free = nullptr;
    std::byte* fresh = nullptr;  // the untouched rest of the class's newest slab
    std::byte* freshEnd = nullptr;
  };
  static constexpr std::size_t ClassCount = LargestPooled / Granule;

  void* Carve(SizeClass& sizeClass, std::size_t slotBytes);

  std::array<SizeClass, ClassCount> _classes{};
  std::vector<std::byte*> _slabs;
  std::size_t _live = 0;
  std::size_t _liveBytes = 0;
};

// Base for classes whose instances live in the shared pool (operator new and delete find
// the object's size class). Builds with AddressSanitizer keep the plain heap here, so that
// every use after free and every leak of such an object is reported where it happens; the
// pool's own tests run there with its free slots poisoned.
class SlabAllocated {
 public:
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept;
};

}  // namespace Engine
