#include "app/game/values/global_var.h"

#include <climits>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace App::GameScene {
namespace {

class GlobalVarTest : public testing::Test {
 protected:
  void TearDown() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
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
  GlobalVar::StageNo = 5;
  GlobalVar::Score = 1200;
  GlobalVar::InitializeForNewGame();
  EXPECT_EQ(GlobalVar::StageNo, 1);
  EXPECT_EQ(GlobalVar::Score, 0);
}

}  // namespace
}  // namespace App::GameScene
