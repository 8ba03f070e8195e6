// Bullet's allocations (bodies, shapes, broadphase proxies and tree nodes: four or five per
// collider) go to a slab pool of their own instead of the C heap, for the reason scene objects
// do (SlabPool): a course's thousands of colliders are freed and made again at every reload.
// Installed before main, ahead of any Bullet allocation; builds with AddressSanitizer keep
// Bullet's own allocator.
#pragma once

#include <cstddef>

namespace Engine {

class SlabPool;

class BulletMemory {
 public:
  // Bullet's allocation hooks: Free takes no size, so each block carries a header.
  static void* Allocate(std::size_t size, int alignment);
  static void Free(void* block);
  // The pool behind them, and whether Bullet was given them.
  static SlabPool& Pool();
  static bool Installed();
};

}  // namespace Engine
