#include "engine/core/slab_pool.h"

#include "engine/core/prefetch.h"

#if SQUADRUN_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define SQUADRUN_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SQUADRUN_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SQUADRUN_POOL_POISON(p, n) ((void)(p), (void)(n))
#define SQUADRUN_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {

namespace {

constexpr std::size_t SlotBytesOf(std::size_t size) {
  return size == 0 ? SlabPool::Granule : (size + SlabPool::Granule - 1) / SlabPool::Granule * SlabPool::Granule;
}

}  // namespace

SlabPool::~SlabPool() {
  for (std::byte* slab : _slabs) {
    SQUADRUN_POOL_UNPOISON(slab, SlabBytes);
    ::operator delete (slab, std::align_val_t{Granule});
  }
}

SlabPool& SlabPool::Shared() {
  static SlabPool* const shared = new SlabPool();
  return *shared;
}

void* SlabPool::Allocate(std::size_t size) {
  if (size > LargestPooled) return ::operator new(size);
  const std::size_t slotBytes = SlotBytesOf(size);
  SizeClass& sizeClass = _classes[slotBytes / Granule - 1];
  void* slot;
  if (FreeSlot* head = sizeClass.free) {
    SQUADRUN_POOL_UNPOISON(head, slotBytes);
    sizeClass.free = head->next;
    // The next slot of this class is handed out soon, its link read and every line written.
    // After a long course's teardown it is out of the cache: fetching it now overlaps that
    // wait with building the object in this slot.
    if (sizeClass.free) PrefetchForWrite(sizeClass.free, slotBytes);
    slot = head;
  } else {
    slot = Carve(sizeClass, slotBytes);
  }
  ++_live;
  _liveBytes += slotBytes;
  return slot;
}

void* SlabPool::Carve(SizeClass& sizeClass, std::size_t slotBytes) {
  if (sizeClass.fresh == sizeClass.freshEnd) {
    auto* slab = static_cast<std::byte*>(::operator new (SlabBytes, std::align_val_t{Granule}));
    _slabs.push_back(slab);
    SQUADRUN_POOL_POISON(slab, SlabBytes);
    sizeClass.fresh = slab;
    sizeClass.freshEnd = slab + SlabBytes / slotBytes * slotBytes;
  }
  std::byte* slot = sizeClass.fresh;
  sizeClass.fresh += slotBytes;
  SQUADRUN_POOL_UNPOISON(slot, slotBytes);
  return slot;
}

void SlabPool::Free(void* slot, std::size_t size) noexcept {
  if (!slot) return;
  if (size > LargestPooled) {
    ::operator delete(slot);
    return;
  }
  const std::size_t slotBytes = SlotBytesOf(size);
  SizeClass& sizeClass = _classes[slotBytes / Granule - 1];
  auto* freed = static_cast<FreeSlot*>(slot);
  freed->next = sizeClass.free;
  sizeClass.free = freed;
  SQUADRUN_POOL_POISON(slot, slotBytes);
  --_live;
  _liveBytes -= slotBytes;
}

// The unsized forms below: clang has sized deallocation only with -fsized-deallocation.
#if SQUADRUN_ADDRESS_SANITIZER

void* SlabAllocated::operator new(std::size_t size) { return ::operator new(size); }
void SlabAllocated::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

void* SlabAllocated::operator new(std::size_t size) { return SlabPool::Shared().Allocate(size); }
void SlabAllocated::operator delete(void* p, std::size_t size) noexcept { SlabPool::Shared().Free(p, size); }

#endif

// Slots are only Granule aligned: stricter types take the heap's aligned form.
void* SlabAllocated::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}
void SlabAllocated::operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
  ::operator delete(p, alignment);
}

}  // namespace Engine
