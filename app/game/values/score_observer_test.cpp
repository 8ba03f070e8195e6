/*
 * Checks how ScoreObserver sums additions and what it hands to its observer. Two tests cover the
 * plain sum and the replacing and removing of an observer; a table then pushes totals to both ends
 * of the int range, records each report in a vector and compares the vector with the expected
 * list.
 */
#include "app/game/values/score_observer.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace App::GameScene {
namespace {

TEST(ScoreObserver, WithoutAnObserverOnlyAccumulates) {
  ScoreObserver score(40);
  score.Add(100);
  score.Add(-15);
  EXPECT_EQ(score.Current(), 125);
}

TEST(ScoreObserver, ReportsEachNewTotalToTheLatestObserver) {
  ScoreObserver score(0);
  std::vector<int> first, second;
  score.SetObserver([&](int total) { first.push_back(total); });
  score.Add(100);
  score.Add(100);
  // Setting an observer reports nothing by itself: second is not told the 200 reached so far and
  // starts with 250.
  score.SetObserver([&](int total) { second.push_back(total); });
  score.Add(50);
  EXPECT_EQ(first, (std::vector<int>{100, 200}));
  EXPECT_EQ(second, (std::vector<int>{250}));
  // Removing the observer stops the reports but not the sum: 250 + 1 gives 251 while second keeps
  // its single entry.
  score.SetObserver(nullptr);
  score.Add(1);
  EXPECT_EQ(score.Current(), 251);
  EXPECT_EQ(second.size(), 1u);
}

// Totals beyond the int's range stop at its limit and are reported as such, however far
// past it the additions go; coming back from a limit starts from the limit.
struct SaturationCase {
  const char* name;
  int start;
  std::vector<int> additions;
  std::vector<int> reported;
};

class ScoreObserverSaturation : public testing::TestWithParam<SaturationCase> {};

TEST_P(ScoreObserverSaturation, ReportsTheSaturatedTotals) {
  const SaturationCase& c = GetParam();
  ScoreObserver score(c.start);
  std::vector<int> reported;
  score.SetObserver([&](int total) { reported.push_back(total); });
  for (const int qt : c.additions) {
    score.Add(qt);
  }
  EXPECT_EQ(reported, c.reported);
  // A case needs at least one addition, because back() reads the last expected report.
  EXPECT_EQ(score.Current(), c.reported.back());
}

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

// In BackFromTheTop 2147483700 is held at 2147483647, so -47 gives 2147483600; if the excess were
// remembered, the second report would still be the limit.
INSTANTIATE_TEST_SUITE_P(
    Limits, ScoreObserverSaturation,
    testing::Values(SaturationCase{"OneStepOverTheTop", 2147483547, {100, 1}, {2147483647, 2147483647}},
                    SaturationCase{"LargestAdditionsTwice", Max, {Max, Max}, {2147483647, 2147483647}},
                    SaturationCase{"BackFromTheTop", 2147483600, {100, -47}, {2147483647, 2147483600}},
                    SaturationCase{"OneStepUnderTheBottom", -2147483548, {-100, -1}, {-2147483648, -2147483648}},
                    SaturationCase{"SmallestAdditionsTwice", Min, {Min, Min}, {-2147483648, -2147483648}},
                    SaturationCase{"UpToTheTopExactly", 2147483547, {100}, {2147483647}}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene
