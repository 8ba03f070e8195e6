/*
 * Goes through Bullet's own allocation calls, and then through real Bullet objects, to check where
 * the memory comes from. The pool's count of live slots is the measure: it is read before,
 * compared while blocks are alive and compared again once they are freed. Builds with
 * AddressSanitizer expect the count not to move.
 */
#include "engine/physics/bullet_memory.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/slab_pool.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

#if SQUADRUN_ADDRESS_SANITIZER
constexpr bool BulletPooled = false;
#else
constexpr bool BulletPooled = true;
#endif

struct BlockCase {
  const char* name;
  std::size_t size;
  int alignment;
};

// GoogleTest finds this by its name and prints the case's name in place of raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BulletBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(BulletBlocks, AreAlignedDisjointAndGoBackWhereTheyCameFrom) {
  const auto [name, size, alignment] = GetParam();
  const std::size_t before = BulletMemory::Pool().LiveSlots();
  std::vector<unsigned char*> blocks;
  // The blocks stay alive together, so any overlap between them can show up in the byte check
  // below.
  for (int i = 0; i < 300; ++i) {
    auto* block = static_cast<unsigned char*>(btAlignedAlloc(size, alignment));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % static_cast<std::uintptr_t>(alignment), 0u) << "block " << i;
    // Fills the whole block with its own number, kept below 251 to fit a byte. Neighbouring
    // numbers differ, so a write that spills into the next block is noticed.
    std::memset(block, i % 251, size);
    blocks.push_back(block);
  }
  // The 16 is the header in front of each block: it counts towards the largest size the pool
  // takes. Stricter alignment or a larger total must leave the live slots unchanged.
  const bool pooled =
      BulletPooled && alignment <= static_cast<int>(SlabPool::Granule) && size + 16 <= SlabPool::LargestPooled;
  EXPECT_EQ(BulletMemory::Pool().LiveSlots(), before + (pooled ? blocks.size() : 0));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (std::size_t b = 0; b < size; ++b) ASSERT_EQ(blocks[i][b], i % 251) << "block " << i << " byte " << b;
  }
  for (unsigned char* block : blocks) btAlignedFree(block);
  // Back to the starting count, so each pooled block was returned.
  EXPECT_EQ(BulletMemory::Pool().LiveSlots(), before);
}

// Real Bullet types sit beside edge cases: an odd size with alignment 1, two alignments meant for
// the heap path, and one large block.
INSTANTIATE_TEST_SUITE_P(Blocks, BulletBlocks,
                         testing::Values(BlockCase{"Proxy", sizeof(btDbvtProxy), 16},
                                         BlockCase{"TreeNode", sizeof(btDbvtNode), 16},
                                         BlockCase{"Body", sizeof(btRigidBody), 16}, BlockCase{"ByteAligned", 3, 1},
                                         BlockCase{"CacheLineAligned", 100, 64}, BlockCase{"PageAligned", 40, 4096},
                                         BlockCase{"LargeArray", 64 * 1024, 16}),
                         Testing::CaseName{});

TEST(BulletMemory, BulletsOwnObjectsLiveInThePool) {
  EXPECT_EQ(BulletMemory::Installed(), BulletPooled);
  const std::size_t before = BulletMemory::Pool().LiveSlots();
  {
    // Declared before the body and so destroyed after it, since the body keeps a pointer to the
    // shape.
    auto shape = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    // Mass 0 makes a static body, which needs no motion state or inertia.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
    auto body = std::make_unique<btRigidBody>(info);
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.addCollisionObject(body.get());
    if (BulletPooled) {
      // A lower limit, because the world and its helpers may allocate more than these four.
      EXPECT_GE(BulletMemory::Pool().LiveSlots(), before + 4) << "shape, body, proxy, tree node";
    } else {
      EXPECT_EQ(BulletMemory::Pool().LiveSlots(), before) << "Bullet keeps its own allocator";
    }
    world.removeCollisionObject(body.get());
  }
  // The inner scope has ended, so the Bullet objects are destroyed and their slots must be free
  // again.
  EXPECT_EQ(BulletMemory::Pool().LiveSlots(), before);
}

}  // namespace
}  // namespace Engine
