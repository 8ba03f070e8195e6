/*
 * Checks the buffer's capacity as well as its contents, through a fixture that gives each test a
 * fresh buffer with room for 384 bytes and a minimum growth of 192. The exact capacities expected
 * rely on the vector reserving just what it is asked for.
 */
#include "base/csv/field_buffer.h"

#include <vector>

#include <gtest/gtest.h>

namespace Pavobase::Parsers::Csv {
namespace {

class FieldBufferTest : public testing::Test {
 protected:
  FieldBuffer _buffer{384, 192};
};

TEST_F(FieldBufferTest, StartsAtTheInitialSizeAndFirstGrowsByTheStep) {
  EXPECT_EQ(_buffer.Capacity(), 384u);
  const std::vector<std::uint8_t> full(384, 'a');
  _buffer.Append(full);
  EXPECT_EQ(_buffer.Capacity(), 384u);
  // The 385th byte adds max(192, 384 / 2) = 192, giving 576; the minimum and the half are equal at
  // this size.
  _buffer.Push('b');
  EXPECT_EQ(_buffer.Capacity(), 576u);
}

// A fixed step would need about 5000 growths for a megabyte, each copying the field so far.
TEST_F(FieldBufferTest, GrowsGeometricallyAndKeepsEveryByte) {
  constexpr std::size_t Length = 1 << 20;
  int growths = 0;
  std::size_t capacity = _buffer.Capacity();
  for (std::size_t i = 0; i < Length; ++i) {
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so bytes lost
    // or shifted by a growth show up below.
    _buffer.Push(static_cast<std::uint8_t>(i * 7));
    if (_buffer.Capacity() != capacity) {
      ++growths;
      capacity = _buffer.Capacity();
    }
  }
  EXPECT_LE(growths, 21);  // log base 1.5 of (2^20 / 384) is about 19.5
  ASSERT_EQ(_buffer.Bytes().size(), Length);
  for (std::size_t i = 0; i < Length; ++i) {
    ASSERT_EQ(_buffer.Bytes()[i], static_cast<std::uint8_t>(i * 7)) << "at " << i;
  }
}

TEST_F(FieldBufferTest, AppendLargerThanAStepFitsAtOnce) {
  const std::vector<std::uint8_t> big(5000, 'z');
  _buffer.Push('a');
  _buffer.Append(big);
  EXPECT_GE(_buffer.Capacity(), 5001u);
  EXPECT_EQ(_buffer.Bytes().size(), 5001u);
  EXPECT_EQ(_buffer.Bytes().front(), 'a');
  EXPECT_EQ(_buffer.Bytes().back(), 'z');
}

TEST_F(FieldBufferTest, ClearKeepsTheRoom) {
  const std::vector<std::uint8_t> big(1000, 'z');
  _buffer.Append(big);
  const std::size_t capacity = _buffer.Capacity();
  _buffer.Clear();
  EXPECT_TRUE(_buffer.Empty());
  EXPECT_EQ(_buffer.Capacity(), capacity);
}

}  // namespace
}  // namespace Pavobase::Parsers::Csv
