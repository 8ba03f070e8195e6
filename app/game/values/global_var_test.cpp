/*
 * Checks GlobalVar's score cap, its starting values and its step from stage to stage. The values
 * are process-wide statics, so the tests share a fixture that puts them back afterwards, and each
 * table test writes the state it needs before it calls the method under test. Starting values are
 * copied into constants before the tests run, since the fixture's own reset would hide a wrong
 * initial value.
 */
#include "app/game/values/global_var.h"

#include <climits>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace App::GameScene {
namespace {

class GlobalVarTest : public testing::Test {
 protected:
  // Runs after a failed test too, so a test may leave the statics at any value without disturbing
  // the next one.
  void TearDown() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
    GlobalVar::Lap = 1;
  }
};

struct AddCase {
  const char* name;
  int start;
  int points;
  int expected;
};

class AddScoreTable : public GlobalVarTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddScoreTable, SaturatesAtMaxScore) {
  GlobalVar::Score = GetParam().start;
  GlobalVar::AddScore(GetParam().points);
  EXPECT_EQ(GlobalVar::Score, GetParam().expected);
}

// 99999950 + 100 would be 100000049 and is cut to 99999999; 99999899 + 100 meets the cap with
// nothing to cut, and 99999898 + 100 stays one below it.
INSTANTIATE_TEST_SUITE_P(GlobalVar, AddScoreTable,
                         testing::Values(AddCase{"FromZero", 0, 100, 100},
                                         AddCase{"ReachesTheCap", 99999950, 100, 99999999},
                                         AddCase{"AtTheCap", 99999999, 100, 99999999},
                                         AddCase{"LandsOnTheCap", 99999899, 100, 99999999},
                                         AddCase{"JustBelowTheCap", 99999898, 100, 99999998},
                                         // a sum past the int range saturates instead of wrapping
                                         AddCase{"PastTheIntRange", 99999950, INT_MAX, 99999999}),
                         Engine::Testing::CaseName{});

// Read before main, so before any test has played: what every process starts with.
const int StageNoAtStart = GlobalVar::StageNo;
const int ScoreAtStart = GlobalVar::Score;

TEST_F(GlobalVarTest, ProcessStartsWithNoGameAndANewGameIsStageOneScoreZero) {
  EXPECT_EQ(StageNoAtStart, 0) << "no game yet";
  EXPECT_EQ(ScoreAtStart, 0);
  // A game in progress, with each value different from a new game's, so that a field left out of
  // the reset would show.
  GlobalVar::StageNo = 5;
  GlobalVar::Score = 1200;
  GlobalVar::Lap = 3;
  GlobalVar::InitializeForNewGame();
  EXPECT_EQ(GlobalVar::StageNo, 1);
  EXPECT_EQ(GlobalVar::Score, 0);
  EXPECT_EQ(GlobalVar::Lap, 1);
}

struct AdvanceCase {
  const char* name;
  int stageNo;
  int lap;
  int nextStageNo;
  int nextLap;
};

class AdvanceStageTable : public GlobalVarTest, public testing::WithParamInterface<AdvanceCase> {};

TEST_P(AdvanceStageTable, AfterTheLastStageComesStageOneOfTheNextLap) {
  GlobalVar::StageNo = GetParam().stageNo;
  GlobalVar::Lap = GetParam().lap;
  // Any score will do here: it has to come through the change of stage and lap untouched.
  GlobalVar::Score = 134900;
  GlobalVar::AdvanceStage();
  EXPECT_EQ(GlobalVar::StageNo, GetParam().nextStageNo);
  EXPECT_EQ(GlobalVar::Lap, GetParam().nextLap);
  EXPECT_EQ(GlobalVar::Score, 134900);
}

INSTANTIATE_TEST_SUITE_P(GlobalVar, AdvanceStageTable,
                         testing::Values(AdvanceCase{"FirstToSecond", 1, 1, 2, 1},
                                         AdvanceCase{"SixthToSeventh", 6, 1, 7, 1},
                                         AdvanceCase{"SeventhToLapTwo", 7, 1, 1, 2},
                                         AdvanceCase{"WithinLapTwo", 3, 2, 4, 2},
                                         AdvanceCase{"SeventhToLapThree", 7, 2, 1, 3}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene
