/*
 * Checks the mapping between slots and screen fractions in both directions. It pins the centre of
 * each lane, then feeds those centres back through the lookup for every pattern of living runners,
 * and finally probes the borders between lanes with a table of cases.
 */
#include "app/game/squad/lane_layout.h"

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace App::GameScene::Entities {
namespace {

TEST(LaneLayout, EachLaneIsTheMiddleOfItsThirdWithSlotZeroOnTheRight) {
  EXPECT_FLOAT_EQ(LaneLayout::LaneX(0), 0.8333333f);
  EXPECT_FLOAT_EQ(LaneLayout::LaneX(1), 0.5f);
  EXPECT_FLOAT_EQ(LaneLayout::LaneX(2), 0.1666667f);
}

// A touch over a living runner's lane means that runner, whoever else is left: the keys and
// the autoplay bot touch there.
TEST(LaneLayout, ATouchOverALivingRunnersLaneMeansThatRunnerForEveryPattern) {
  // Pattern 0 is left out because it has no living runner to find. With pattern 5, slot 0's lane
  // centre 0.833 lies right of 0.5 and must give slot 0.
  for (int pattern = 1; pattern < 8; ++pattern) {
    for (int slot = 0; slot < 3; ++slot) {
      if ((pattern >> slot) & 1) {
        EXPECT_EQ(LaneLayout::SlotAt(LaneLayout::LaneX(slot), pattern), slot) << "pattern " << pattern;
      }
    }
  }
}

// The screen x of a touch and the living slots; the slot it means.
struct SlotAtCase {
  const char* name;
  // Bit i stands for slot i, so 5 means slots 0 and 2 live and the middle one is gone.
  int pattern;
  float x;
  int slot;
};

class SlotAtTable : public testing::TestWithParam<SlotAtCase> {};

TEST_P(SlotAtTable, AGoneRunnersThirdGoesToItsLivingNeighbours) {
  EXPECT_EQ(LaneLayout::SlotAt(GetParam().x, GetParam().pattern), GetParam().slot);
}

// The same x can change sides with the pattern. At 0.666 the middle keeps the touch when all three
// live, but with the left runner gone (pattern 3) it goes to slot 0. A change from < to <= in the
// lookup shows up in these edge cases.
INSTANTIATE_TEST_SUITE_P(LaneLayout, SlotAtTable,
                         testing::Values(SlotAtCase{"AllJustLeftOfTheMiddle", 7, 0.3329f, 2},
                                         SlotAtCase{"AllOnTheMiddlesLeftEdge", 7, 0.333f, 1},
                                         SlotAtCase{"AllOnTheMiddlesRightEdge", 7, 0.666f, 1},
                                         SlotAtCase{"AllJustRightOfTheMiddle", 7, 0.6661f, 0},
                                         SlotAtCase{"LeftGoneItsThirdIsTheMiddles", 3, 0.05f, 1},
                                         SlotAtCase{"LeftGoneOnTheMiddlesRightEdge", 3, 0.666f, 0},
                                         SlotAtCase{"RightGoneItsThirdIsTheMiddles", 6, 0.95f, 1},
                                         SlotAtCase{"RightGoneOnTheMiddlesLeftEdge", 6, 0.333f, 1},
                                         SlotAtCase{"MiddleGoneLeftHalf", 5, 0.499f, 2},
                                         SlotAtCase{"MiddleGoneRightHalf", 5, 0.5f, 0},
                                         SlotAtCase{"OneLeftAnywhere", 4, 0.99f, 2},
                                         SlotAtCase{"NoneLeft", 0, 0.5f, -1}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Entities
