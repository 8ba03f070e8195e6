/*
 * Serves Bullet's allocations from a slab pool, or from the heap when the alignment is stricter
 * than the pool's granule. A header just before each block records which of the two it came from,
 * so Free can return it with the block pointer alone.
 */
#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/slab_pool.h"

namespace Engine {
namespace {

// Before each block: the size asked for (what Free hands back to the pool), or Oversized for a
// block of stricter alignment taken from the heap, whose start then follows.
struct alignas(SlabPool::Granule) Header {
  std::size_t size;
  void* heapStart;
};
// A header of exactly one granule leaves the block after it on a granule boundary.
static_assert(sizeof(Header) == SlabPool::Granule);
constexpr std::size_t Oversized = static_cast<std::size_t>(-1);

#if SQUADRUN_ADDRESS_SANITIZER
constexpr bool Install = false;
#else
constexpr bool Install = true;
#endif

// Runs during static initialisation; the flag records whether the hooks were set.
const bool installed = [] {
  if (Install) btAlignedAllocSetCustomAligned(&BulletMemory::Allocate, &BulletMemory::Free);
  return Install;
}();

}  // namespace

SlabPool& BulletMemory::Pool() {
  // Deliberately not destroyed, so blocks freed by static destructors at exit still have their
  // pool.
  static SlabPool* const pool = new SlabPool();
  return *pool;
}

bool BulletMemory::Installed() { return installed; }

void* BulletMemory::Allocate(std::size_t size, int alignment) {
  const auto align = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
  if (align <= SlabPool::Granule) {
    auto* header = static_cast<Header*>(Pool().Allocate(sizeof(Header) + size));
    header->size = size;
    return header + 1;
  }
  void* start = std::malloc(sizeof(Header) + size + align);
  if (!start) throw std::bad_alloc();
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) + sizeof(Header);
  // Rounds up to the alignment: 4112 with alignment 64 becomes 4175 / 64 * 64 = 4160. That adds at
  // most align - 1 bytes, which the extra align in the request covers, and leaves room for the
  // header in front.
  auto* block = reinterpret_cast<Header*>((first + align - 1) / align * align);
  block[-1] = Header{Oversized, start};
  return block;
}

void BulletMemory::Free(void* block) {
  if (!block) return;
  Header* header = static_cast<Header*>(block) - 1;
  if (header->size == Oversized) {
    std::free(header->heapStart);
    return;
  }
  // The pool needs the same total that Allocate asked for, header included.
  Pool().Free(header, sizeof(Header) + header->size);
}

}  // namespace Engine
