#include "base/random/xor_shift.h"

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Pavobase {
namespace {

// The published xor64 (13, 7, 17) sequence from 88172645463325252, checked against an
// independent big-integer computation of the three steps. Decimal, so that the modulo by
// powers of ten used below can be read off the last digits.
constexpr std::uint64_t Published[] = {
    8748534153485358512ULL,   // 0x79690975FBDE15B0
    3040900993826735515ULL,   // 0x2A337357AE2CC59B
    3453997556048239312ULL,   // 0x2FEF107A27529AD0
    16431732851926010853ULL,  // 0xE4093DF8432A8BE5
    8204724074003728306ULL,  17801246309558322749ULL,
};

TEST(XorShiftTest, NewGeneratorFollowsPublishedSequence) {
  XorShift rng;
  for (std::uint64_t expected : Published) EXPECT_EQ(rng.GetNext(), expected);
}

TEST(XorShiftTest, SkipAdvancesLikeDraws) {
  for (int skip = 0; skip < 5; ++skip) {
    XorShift rng;
    rng.Skip(skip);
    EXPECT_EQ(rng.GetNext(), Published[skip]) << "after Skip(" << skip << ")";
  }
}

TEST(XorShiftTest, SkipOfZeroOrLessLeavesState) {
  for (int skip : {0, -3, INT_MIN}) {
    XorShift rng;
    rng.Skip(skip);
    EXPECT_EQ(rng.GetNext(), Published[0]) << "after Skip(" << skip << ")";
  }
}

struct LongSkip {
  const char* name;
  int skip;
};

void PrintTo(const LongSkip& c, std::ostream* os) { *os << c.name; }

class XorShiftLongSkip : public testing::TestWithParam<LongSkip> {};

// Long skips jump ahead instead of stepping; they must land exactly where stepping does.
TEST_P(XorShiftLongSkip, LandsWhereSteppingDoes) {
  XorShift jumped;
  jumped.Skip(GetParam().skip);
  XorShift stepped;
  for (int i = 0; i < GetParam().skip; ++i) stepped.GetNext();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(jumped.GetNext(), stepped.GetNext()) << "draw " << i;
}

INSTANTIATE_TEST_SUITE_P(Skips, XorShiftLongSkip,
                         testing::Values(LongSkip{"JustStepped", 4095}, LongSkip{"FirstJumped", 4096},
                                         LongSkip{"OddJump", 4097}, LongSkip{"PowerOfTwo", 1 << 16},
                                         LongSkip{"Million", 1'000'003}),
                         Engine::Testing::CaseName{});

// The largest seed: two jumps that add up to it reach the same state as one.
TEST(XorShiftTest, TheLargestSkipIsTheSumOfItsParts) {
  XorShift whole;
  whole.Skip(INT_MAX);
  XorShift parts;
  parts.Skip(1 << 30);
  parts.Skip((1 << 30) - 1);
  EXPECT_EQ(whole.GetNext(), parts.GetNext());
}

TEST(XorShiftTest, SameSkipGivesSameSequence) {
  XorShift a;
  XorShift b;
  a.Skip(49);
  b.Skip(49);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(-7, 7), b.Range(-7, 7)) << "draw " << i;
}

// One bounded draw on a generator that has made `skip` steps before.
struct BoundedCase {
  const char* name;
  int skip;
  bool range;  // Range(a, b) if true, GetNext(a) otherwise
  int a, b;
  int expected;
};

class XorShiftBoundedTest : public testing::TestWithParam<BoundedCase> {};

TEST_P(XorShiftBoundedTest, DrawsFromFullStateModuloSpan) {
  const BoundedCase& c = GetParam();
  XorShift rng;
  rng.Skip(c.skip);
  EXPECT_EQ(c.range ? rng.Range(c.a, c.b) : rng.GetNext(c.a), c.expected);
  // Every bounded draw, fallbacks included, makes exactly one step.
  EXPECT_EQ(rng.GetNext(), Published[c.skip + 1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XorShiftBoundedTest,
    testing::Values(
        // First value mod 6 is 2, mod 11 is 5.
        BoundedCase{"Range3To8", 0, true, 3, 8, 5}, BoundedCase{"GetNext10", 0, false, 10, 0, 5},
        // Mod 10, 100 and 1000 are the last digits.
        BoundedCase{"GetNext9", 0, false, 9, 0, 2}, BoundedCase{"GetNext99", 0, false, 99, 0, 12},
        BoundedCase{"GetNext999", 0, false, 999, 0, 512}, BoundedCase{"SecondGetNext99", 1, false, 99, 0, 15},
        BoundedCase{"NegativeRange", 0, true, -10, -1, -8}, BoundedCase{"GetNext0", 0, false, 0, 0, 0},
        BoundedCase{"GetNextNegative", 0, false, -5, 0, 0}, BoundedCase{"RangeReversed", 0, true, 5, 2, 5},
        BoundedCase{"RangeSingle", 0, true, 4, 4, 4},
        // Spans that overflow int: the third value's low 31 bits are 0x27529AD0 and its
        // low 32 bits the same, so Range over all ints lands 2^31 lower.
        BoundedCase{"GetNextIntMax", 2, false, INT_MAX, 0, 659725008},
        BoundedCase{"RangeAllInts", 2, true, INT_MIN, INT_MAX, 659725008 - 2147483647 - 1},
        BoundedCase{"RangeIntMaxToIntMin", 0, true, INT_MAX, INT_MIN, INT_MAX},
        BoundedCase{"RangeIntMinSingle", 0, true, INT_MIN, INT_MIN, INT_MIN}),
    Engine::Testing::CaseName{});

TEST(XorShiftTest, MixedDrawsStepOncePerCall) {
  XorShift rng;
  EXPECT_EQ(rng.Range(3, 8), 5);   // value 0 mod 6 = 2
  EXPECT_EQ(rng.GetNext(99), 15);  // value 1, last two digits
  EXPECT_EQ(rng.GetNext(0), 0);    // value 2
  EXPECT_EQ(rng.Range(5, 2), 5);   // value 3
  EXPECT_EQ(rng.GetNext(), Published[4]);
  rng.Skip(0);
  EXPECT_EQ(rng.GetNext(-1), 0);  // value 5
  XorShift skipped;
  skipped.Skip(6);
  EXPECT_EQ(rng.GetNext(), skipped.GetNext());
}

TEST(XorShiftTest, BoundedDrawsCoverTheirSpanOnly) {
  XorShift rng;
  int seen[7] = {};
  for (int i = 0; i < 7000; ++i) {
    const int v = rng.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    ++seen[v + 3];
  }
  for (int count : seen) EXPECT_GT(count, 800);
}

}  // namespace
}  // namespace Pavobase
