/*
 * The tests cover two sides of the tutorial: turning a stage's block answers into tutorial points,
 * and the stored flag that decides whether the tutorial runs. The conversion is checked from a
 * table of answers and expected points through one parameterised body. The flag tests run inside a
 * live runtime, because the flag lives in the key-value store, and they change it by
 * FinishTutorial or by writing the key directly.
 */
#include "app/game/flow/in_game_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Controllers {
namespace {

using Answer = Entities::Stage::BlockAnswer;
using Info = InGameTutorial::Info;

// An answer holds a swap count, packed index pairs and a position; a point holds a position and
// one pair. In the first case the second group has two swaps and follows a group at 40, so its
// points stand at 43 and 50, while the first group counts from 0 and gives 3.
struct ConvertCase {
  std::string name;
  std::vector<Answer> answers;
  std::vector<Info> points;
};

class TutorialPointsTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(TutorialPointsTest, SwapsBecomePointsThreeAndTenAfterThePreviousGroup) {
  EXPECT_EQ(InGameTutorial::Convert(GetParam().answers), GetParam().points);
}

// Pairs are packed from the lowest byte up: 0x01000201 reads 1, 2, 0, 1, so after the group at 28
// it gives {31, 1, 2} and {38, 0, 1}.
INSTANTIATE_TEST_SUITE_P(
    Courses, TutorialPointsTest,
    ::testing::Values(
        ConvertCase{"OneAndTwoSwaps",
                    {{1, Answer::MakeIndices(2, 1, 0, 0), 40}, {2, Answer::MakeIndices(0, 1, 1, 2), 90}},
                    {{3, 2, 1}, {43, 0, 1}, {50, 1, 2}}},
        ConvertCase{
            "AGroupWithoutSwapsOnlyMovesOn", {{0, 0, 25}, {1, Answer::MakeIndices(1, 0, 0, 0), 60}}, {{28, 1, 0}}},
        ConvertCase{"WorkedCourseSeed0",
                    {{0, 0x00000000, 31}, {1, 0x00000201, 69}, {1, 0x00000102, 107}, {1, 0x00000201, 145}},
                    {{34, 1, 2}, {72, 2, 1}, {110, 1, 2}}},
        ConvertCase{"WorkedCourseSeed49",
                    {{0, 0x00000000, 28}, {2, 0x01000201, 92}, {1, 0x00000102, 133}, {0, 0x00000000, 145}},
                    {{31, 1, 2}, {38, 0, 1}, {95, 2, 1}}},
        ConvertCase{"NoGroups", {}, {}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return info.param.name; });

TEST(TutorialFlagTest, RunsUntilFinishedAndFinishingIsSavedAtOnce) {
  Engine::Testing::TempDir data;
  {
    // The scope ends this runtime before another opens the same directory, so the last check
    // depends on what was stored.
    Engine::Runtime runtime({{}, data.Path(), true});
    EXPECT_TRUE(InGameTutorial::ShouldEnableTutorial());
    InGameTutorial::FinishTutorial();
    EXPECT_FALSE(InGameTutorial::ShouldEnableTutorial());
  }
  Engine::Runtime again({{}, data.Path(), true});
  EXPECT_FALSE(InGameTutorial::ShouldEnableTutorial()) << "the flag was saved";
}

TEST(TutorialFlagTest, AValueOfTheWrongTypeCountsAsNotDoneWithAWarningAtEachRead) {
  Engine::Testing::TestRuntime env;
  Engine::Store::SetFloat(InGameTutorial::TutorialKey, 1.0f);
  Engine::LogCapture log;
  EXPECT_TRUE(InGameTutorial::ShouldEnableTutorial());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"Tutorial\" is not an integer"), 1);
  EXPECT_TRUE(InGameTutorial::ShouldEnableTutorial());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"Tutorial\" is not an integer"), 2);
}

TEST(TutorialFlagTest, AnIntegerValueWarnsOfNothing) {
  Engine::Testing::TestRuntime env;
  Engine::LogCapture log;
  Engine::Store::SetInt(InGameTutorial::TutorialKey, 0);
  EXPECT_TRUE(InGameTutorial::ShouldEnableTutorial());
  Engine::Store::SetInt(InGameTutorial::TutorialKey, 1);
  EXPECT_FALSE(InGameTutorial::ShouldEnableTutorial());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Tutorial"), 0);
}

}  // namespace
}  // namespace App::GameScene::Controllers
