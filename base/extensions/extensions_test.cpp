/*
 * Checks the array, list, double, string and vector helpers on plain values, without a running
 * world. Most tests walk a table of inputs and expected results and print the failing call, so a
 * new case is one more row. The random picks draw from the engine's shared source, so their
 * fixture seeds it before each test. Misuse is checked by the death of the process or by the
 * captured log, depending on how the build treats it.
 */
#include "base/extensions/extensions.h"

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/misuse.h"

namespace Pavobase::Extensions {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each value is its index plus 10, so a wrong slice shows at once where it began.
const std::vector<int> Eight = {10, 11, 12, 13, 14, 15, 16, 17};

TEST(ArrayExtensionTest, SliceCopiesUpToTheEnd) {
  struct Case {
    int start, num;
    std::vector<int> expected;
  };
  // Slice(5, 10) asks for more than is left: min(8 - 5, 10) = 3 elements. Slice(8, 3) starts
  // exactly at the size, which is allowed and leaves min(0, 3) = 0.
  const Case cases[] = {
      {2, 6, {12, 13, 14, 15, 16, 17}},
      {2, 3, {12, 13, 14}},
      {5, 10, {15, 16, 17}},
      {0, 8, Eight},
      {0, 0, {}},
      {8, 3, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArrayExtension::Slice(Eight, c.start, c.num), c.expected) << "Slice(" << c.start << ", " << c.num << ")";
  }
}

TEST(ArrayExtensionTest, SliceOfSpanIsACopy) {
  std::array<std::string, 3> names = {"a", "b", "c"};
  auto slice = ArrayExtension::Slice(std::span<const std::string>(names), 1, 5);
  // Changing the source after slicing tells a copy from a view: a view would now show "changed" in
  // place of "b".
  names[1] = "changed";
  EXPECT_THAT(slice, ElementsAre("b", "c"));
}

// A slice outside the array is misuse that names the call and the sizes; a release build
// answers an empty slice.
TEST(ArrayExtensionTest, SliceOutsideTheArrayIsMisuseNamingTheSizes) {
  struct Case {
    int start, num;
  };
  // Each row breaks one rule against size 8: start past the end, negative start, negative num, and
  // the largest start an int can hold.
  for (const Case c : {Case{9, 1}, Case{-1, 2}, Case{2, -1}, Case{INT_MAX, 1}}) {
    // EXPECT_DEATH reads this text as a regular expression, so a rewording must not bring in
    // unescaped special characters.
    const std::string message = "misuse of ArrayExtension::Slice: startIndex " + std::to_string(c.start) + " and num " +
                                std::to_string(c.num) + " do not fit an array of 8 elements";
    if constexpr (Engine::MisuseAborts) {
      EXPECT_DEATH(ArrayExtension::Slice(Eight, c.start, c.num), message)
          << "Slice(" << c.start << ", " << c.num << ")";
    } else {
      // The capture has to exist before the call, or the logged line would be missed.
      Engine::LogCapture log;
      EXPECT_THAT(ArrayExtension::Slice(Eight, c.start, c.num), IsEmpty());
      EXPECT_TRUE(log.Contains(message)) << "Slice(" << c.start << ", " << c.num << ")";
    }
  }
  // Start 0 equals the size 0 here, so this is an ordinary empty slice and not misuse.
  EXPECT_THAT(ArrayExtension::Slice(std::vector<int>{}, 0, 4), IsEmpty());
}

class IListExtensionTest : public testing::Test {
 protected:
  void SetUp() override { Engine::Random::Seed(1234); }
};

TEST_F(IListExtensionTest, SampleDrawsEveryIndexFromTheEngineSource) {
  const std::vector<int> list = {0, 1, 2, 3, 4};
  std::vector<int> drawn;
  for (int i = 0; i < 5000; ++i) drawn.push_back(IListExtension::Sample(list));

  // Seeding again replays the same numbers, so draw i of Range(0, 5) must name the element Sample
  // picked in its call i. This holds only while Sample makes exactly one draw per call with these
  // bounds.
  Engine::Random::Seed(1234);
  int counts[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int index = Engine::Random::Range(0, 5);
    ASSERT_EQ(drawn[i], list[index]) << "draw " << i;
    ++counts[index];
  }
  // An even spread gives 5000 / 5 = 1000 per index; 850 leaves room for chance, and the fixed seed
  // keeps the outcome repeatable.
  for (int count : counts) EXPECT_GT(count, 850);
}

TEST_F(IListExtensionTest, SampleReturnsTheElementItself) {
  std::vector<std::string> one = {"only"};
  std::string& picked = IListExtension::Sample(one);
  // Comparing addresses proves that Sample answers a reference into the list; an equal copy would
  // fail.
  EXPECT_EQ(&picked, &one[0]);
  std::array<int, 3> fixed = {7, 7, 7};
  EXPECT_EQ(IListExtension::Sample(fixed), 7);
}

// An empty list has no element to answer, in any build.
TEST_F(IListExtensionTest, SampleOfEmptyListStopsNamingTheCall) {
  std::vector<int> empty;
  EXPECT_DEATH(IListExtension::Sample(empty), "misuse of IListExtension::Sample: the list is empty");
}

TEST(DoubleExtensionTest, ClampKeepsInsideAndPinsOutside) {
  struct Case {
    double self, min, max, expected;
  };
  const Case cases[] = {
      {5, 0, 3, 3},     {-1, 0, 3, 0}, {2, 0, 3, 2}, {0, 0, 3, 0}, {3, 0, 3, 3}, {-0.5, -1, -0.25, -0.5},
      {1e300, 0, 1, 1}, {2, 3, 1, 3},  {5, 3, 1, 1},  // reversed bounds: below min gives min, all else max
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleExtension::Clamp(c.self, c.min, c.max), c.expected)
        << "Clamp(" << c.self << ", " << c.min << ", " << c.max << ")";
  }
  // NaN equals nothing, itself included, so it needs isnan and can't be a row of the table.
  EXPECT_TRUE(std::isnan(DoubleExtension::Clamp(std::nan(""), 0, 1)));
}

TEST(StringExtensionTest, ToIntParsesDecimalOrGivesDefault) {
  struct Case {
    const char* text;
    int expected;
  };
  // The default is -1, which no valid row parses to, so a fallback can't be mistaken for a parsed
  // number. The last two rows lie one past either int limit and must give the default, not a
  // clamped value.
  const Case cases[] = {
      {"12", 12},
      {"-12", -12},
      {"+7", 7},
      {"0", 0},
      {"007", 7},
      {" 42\t\n", 42},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"", -1},
      {"   ", -1},
      {"abc", -1},
      {"12a", -1},
      {"a12", -1},
      {"1.5", -1},
      {"1 2", -1},
      {"+", -1},
      {"-", -1},
      {"+-5", -1},
      {"--5", -1},
      {"0x10", -1},
      {"2147483648", -1},
      {"-2147483649", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringExtension::ToInt(c.text, -1), c.expected) << "ToInt(\"" << c.text << "\")";
  }
}

TEST(Vec3ExtensionTest, DistanceIsLengthOfDifference) {
  // The difference is (3, 4, 0), whose length is 5; the next line swaps the points to show that
  // order doesn't matter.
  EXPECT_FLOAT_EQ(Vec3Extension::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
  EXPECT_FLOAT_EQ(Vec3Extension::Distance({4, 6, 3}, {1, 2, 3}), 5.0f);
  EXPECT_FLOAT_EQ(Vec3Extension::Distance({-1, -1, -1}, {1, 1, 1}), 2 * std::sqrt(3.0f));
  EXPECT_EQ(Vec3Extension::Distance({2, 2, 2}, {2, 2, 2}), 0.0f);
}

}  // namespace
}  // namespace Pavobase::Extensions
