/*
 * Checks the pool at two levels. Private pools are driven directly with raw sizes, to test slot
 * alignment, separation, reuse order and the live counts, and under AddressSanitizer the poisoning
 * of free slots. Scene objects are then created and destroyed in a test runtime while the shared
 * pool's count is watched. That pool outlives each test, so those tests compare against a count
 * taken at their start, whereas a private pool starts from zero.
 */
#include "engine/core/slab_pool.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

#if SQUADRUN_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace Engine {
namespace {

#if SQUADRUN_ADDRESS_SANITIZER
// SlabAllocated goes to the plain heap in these builds, so scene objects must leave the shared
// pool's count unchanged.
constexpr bool SceneObjectsPooled = false;
#else
constexpr bool SceneObjectsPooled = true;
#endif

bool Aligned(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

struct SizeCase {
  const char* name;
  std::size_t size;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SlabPoolSizes : public testing::TestWithParam<SizeCase> {
 protected:
  // More blocks than one slab holds of the smallest class.
  static constexpr std::size_t Count = 5000;
  // Larger sizes are passed to the heap and enter neither the live counts nor the slab list, so
  // the tests expect zero for them.
  bool Pooled() const { return GetParam().size <= SlabPool::LargestPooled; }
};

TEST_P(SlabPoolSizes, BlocksAreAlignedDisjointAndKeepWhatIsWritten) {
  SlabPool pool;
  const std::size_t size = GetParam().size;
  std::vector<unsigned char*> blocks;
  for (std::size_t i = 0; i < Count; ++i) {
    auto* block = static_cast<unsigned char*>(pool.Allocate(size));
    ASSERT_TRUE(Aligned(block, SlabPool::Granule)) << "block " << i;
    // The remainder keeps the fill within one byte and gives neighbouring blocks different values:
    // block 250 holds 250 and block 251 holds 0. For size 0 nothing is written.
    std::memset(block, static_cast<int>(i % 251), size);
    blocks.push_back(block);
  }
  EXPECT_EQ(pool.LiveSlots(), Pooled() ? Count : 0);
  // Rounds up to whole granules as the pool does: 17 becomes (17 + 15) / 16 * 16 = 32. Size 0
  // still takes one granule, so that each block has its own address.
  const std::size_t slotBytes =
      size == 0 ? SlabPool::Granule : (size + SlabPool::Granule - 1) / SlabPool::Granule * SlabPool::Granule;
  EXPECT_EQ(pool.LiveBytes(), Pooled() ? Count * slotBytes : 0);
  for (std::size_t i = 0; i < Count; ++i) {
    // Checked only after all blocks are filled, so that a later block's write into an earlier one
    // is seen.
    for (std::size_t b = 0; b < size; ++b) {
      ASSERT_EQ(blocks[i][b], i % 251) << "block " << i << " byte " << b << " was overwritten by another block";
    }
  }
  for (unsigned char* block : blocks) pool.Free(block, size);
  EXPECT_EQ(pool.LiveSlots(), 0u);
  EXPECT_EQ(pool.LiveBytes(), 0u);
}

TEST_P(SlabPoolSizes, FreedSlotsAreReusedWithoutNewSlabs) {
  SlabPool pool;
  const std::size_t size = GetParam().size;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < Count; ++i) blocks.push_back(pool.Allocate(size));
  const std::size_t slabs = pool.SlabCount();
  // Both sides are bools: a pooled size must have taken at least one slab, a larger one none.
  EXPECT_EQ(slabs > 0, Pooled());
  for (void* block : blocks) pool.Free(block, size);
  // The reference stores the new address over the old one, so the last loop frees the blocks now
  // held. They come back in reverse order, which is why only the slab count is compared.
  for (void*& block : blocks) block = pool.Allocate(size);
  EXPECT_EQ(pool.SlabCount(), slabs);
  for (void* block : blocks) pool.Free(block, size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlabPoolSizes,
                         testing::Values(SizeCase{"Empty", 0}, SizeCase{"OneByte", 1}, SizeCase{"OneGranule", 16},
                                         SizeCase{"JustOverAGranule", 17}, SizeCase{"Odd", 200},
                                         SizeCase{"LargestPooled", SlabPool::LargestPooled},
                                         SizeCase{"JustTooLarge", SlabPool::LargestPooled + 1},
                                         SizeCase{"Large", 5000}),
                         Testing::CaseName{});

TEST(SlabPool, ASceneFreedChildFirstIsRebuiltInTheSameSlotsInTheSameOrder) {
  SlabPool pool;
  const std::vector<std::size_t> sizes{48, 200, 48, 96, 200, 48, 16};
  std::vector<void*> first;
  for (std::size_t size : sizes) first.push_back(pool.Allocate(size));
  // Frees from last to first; the test before the decrement lets the unsigned index stop after 0.
  // The 48-byte slots at 0, 2 and 5 are freed as 5, 2, 0, and since each list hands out its latest
  // slot first, they return as 0, 2, 5.
  for (std::size_t i = sizes.size(); i-- > 0;) pool.Free(first[i], sizes[i]);
  std::vector<void*> second;
  for (std::size_t size : sizes) second.push_back(pool.Allocate(size));
  EXPECT_EQ(second, first);
  for (std::size_t i = 0; i < sizes.size(); ++i) pool.Free(second[i], sizes[i]);
}

TEST(SlabPool, SizeClassesKeepTheirOwnSlots) {
  SlabPool pool;
  void* small = pool.Allocate(32);
  pool.Free(small, 32);
  void* larger = pool.Allocate(48);
  // 32 and 48 bytes belong to different classes, so the freed slot must stay on its own list.
  EXPECT_NE(larger, small);
  // A size of the same class takes the freed slot back.
  void* sameClass = pool.Allocate(20);
  // 20 rounds up to 32, the class whose only free slot is small.
  EXPECT_EQ(sameClass, small);
  pool.Free(larger, 48);
  pool.Free(sameClass, 20);
}

#if SQUADRUN_ADDRESS_SANITIZER
TEST(SlabPool, FreedAndUntouchedSlotsArePoisoned) {
  SlabPool pool;
  auto* block = static_cast<char*>(pool.Allocate(64));
  EXPECT_EQ(__asan_region_is_poisoned(block, 64), nullptr);
  // A new slab is poisoned whole and each slot is unpoisoned as it is carved, so the byte just
  // past the first slot is still off limits.
  EXPECT_TRUE(__asan_address_is_poisoned(block + 64)) << "the slab's untouched rest";
  pool.Free(block, 64);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
  EXPECT_TRUE(__asan_address_is_poisoned(block + 63));
  auto* again = static_cast<char*>(pool.Allocate(64));
  // The free list holds just this slot, so it must come back, and be usable again over its full 64
  // bytes.
  ASSERT_EQ(again, block);
  EXPECT_EQ(__asan_region_is_poisoned(again, 64), nullptr);
  pool.Free(again, 64);
}
#endif

class Plain : public Component {};

// Its alignment exceeds the 16 bytes a slot guarantees, so new picks the overload taking an
// align_val_t, which goes to the heap.
class alignas(64) Wide : public Component {
 public:
  float lanes[16] = {};
};

class SlabAllocatedTest : public testing::Test {
 protected:
  Testing::TestRuntime env;
  SlabPool& shared = SlabPool::Shared();
};

TEST_F(SlabAllocatedTest, SceneObjectsAndComponentsLeaveTheSharedPoolOneByOne) {
  const std::size_t before = shared.LiveSlots();
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = World::Create("piece");
    o.AddComponent<Plain>();
    objects.push_back(&o);
  }
  // The object, its component and its array of components.
  const std::size_t perObject = SceneObjectsPooled ? 3 : 0;
  // Measured against the starting count: 40 objects of three slots each add 120 when pooled.
  EXPECT_EQ(shared.LiveSlots(), before + perObject * objects.size());
  // Destroyed one at a time during play, as passed obstacles are.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    World::Destroy(*objects[i]);
    env.runtime.RunFrames(1);
    // After the first object, 39 remain and 117 slots must still be live.
    EXPECT_EQ(shared.LiveSlots(), before + perObject * (objects.size() - i - 1)) << "after object " << i;
  }
}

TEST_F(SlabAllocatedTest, StricterAlignmentTakesTheHeap) {
  const std::size_t before = shared.LiveSlots();
  SceneObject& o = World::Create("wide");
  Wide& wide = o.AddComponent<Wide>();
  EXPECT_TRUE(Aligned(&wide, alignof(Wide)));
  // Two slots instead of three: the component itself is on the heap.
  EXPECT_EQ(shared.LiveSlots(), before + (SceneObjectsPooled ? 2 : 0))
      << "only the object and its array of components are pooled";
  World::Destroy(o);
  env.runtime.RunFrames(1);
  EXPECT_EQ(shared.LiveSlots(), before);
}

}  // namespace
}  // namespace Engine
