/*
 * Checks the running total with and without an observer, and that a new observer replaces the
 * earlier one.
 */
#include "app/game/values/score_observer.h"

#include <vector>

#include <gtest/gtest.h>

namespace App::GameScene {
namespace {

TEST(ScoreObserver, WithoutAnObserverOnlyAccumulates) {
  ScoreObserver score(40);
  score.Add(100);
  // A negative amount subtracts: 40 + 100 - 15 = 125.
  score.Add(-15);
  EXPECT_EQ(score.Current(), 125);
}

TEST(ScoreObserver, ReportsEachNewTotalToTheLatestObserver) {
  ScoreObserver score(0);
  std::vector<int> first, second;
  score.SetObserver([&](int total) { first.push_back(total); });
  score.Add(100);
  score.Add(100);
  score.SetObserver([&](int total) { second.push_back(total); });
  // The total carries over the change of observer, so second receives 200 + 50 = 250.
  score.Add(50);
  EXPECT_EQ(first, (std::vector<int>{100, 200}));
  EXPECT_EQ(second, (std::vector<int>{250}));
  score.SetObserver(nullptr);
  score.Add(1);
  EXPECT_EQ(score.Current(), 251);
  EXPECT_EQ(second.size(), 1u);
}

}  // namespace
}  // namespace App::GameScene
