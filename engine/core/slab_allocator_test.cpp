// Arrays over the shared pool keep what is written through every growth and give their slots
// back when they shrink or go.
#include "engine/core/slab_allocator.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

struct GrowthCase {
  const char* name;
  std::size_t count;  // elements pushed one by one
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class SlabAllocatorGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(SlabAllocatorGrowth, KeepsValuesAndReturnsItsSlots) {
  const std::size_t slotsBefore = SlabPool::Shared().LiveSlots();
  {
    std::vector<std::uint64_t, SlabAllocator<std::uint64_t>> values;
    // Three elements take 24 bytes, so this array holds a 32-byte slot of the pool that values
    // grows through, with 99s to show a stray write.
    std::vector<std::uint64_t, SlabAllocator<std::uint64_t>> other(3, 99);
    for (std::size_t i = 0; i < GetParam().count; ++i) values.push_back(i * 2654435761u);
    for (std::size_t i = 0; i < GetParam().count; ++i) ASSERT_EQ(values[i], i * 2654435761u) << "element " << i;
    EXPECT_EQ(other, (std::vector<std::uint64_t, SlabAllocator<std::uint64_t>>(3, 99)))
        << "a neighbour was overwritten";
    auto copy = values;
    // clear keeps the capacity; shrink_to_fit is what asks for the array to be given up, while
    // copy holds an array of its own.
    values.clear();
    values.shrink_to_fit();
    EXPECT_EQ(copy.size(), GetParam().count);
    // Stops here when empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.back(), (GetParam().count - 1) * 2654435761u);
  }
  // All the vectors are gone with the inner scope, so the count must be back at its start.
  EXPECT_EQ(SlabPool::Shared().LiveSlots(), slotsBefore);
}

// Eight-byte elements: 2 fill 16 bytes, 40 need 320, and 1024 / 8 + 5 = 133 need 1064, which the
// pool passes on to the heap.
INSTANTIATE_TEST_SUITE_P(Sizes, SlabAllocatorGrowth,
                         testing::Values(GrowthCase{"One", 1}, GrowthCase{"FillsASixteenByteSlot", 2},
                                         GrowthCase{"SeveralClasses", 40},
                                         GrowthCase{"PastTheLargestPooledSlot", SlabPool::LargestPooled / 8 + 5}),
                         Testing::CaseName());

}  // namespace
}  // namespace Engine
