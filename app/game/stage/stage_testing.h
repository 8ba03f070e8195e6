// Test support for courses: the check that a stage's answer solves its obstacle course.
// Used only by *_test.cpp files.
#pragma once

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "app/game/stage/stage.h"

namespace App::GameScene::Testing {

// Replays the answer over lanes that start (Green, Yellow, Red): after each record's swaps,
// every obstacle of the record's group must have the colour of its lane.
inline void ExpectAnswerSolvesCourse(const Entities::Stage& stage, const std::string& what) {
  std::array<UnitColor, 3> lanes{UnitColor::Green, UnitColor::Yellow, UnitColor::Red};
  const auto& answer = stage.Answer();
  const auto& placements = stage.Placements();
  std::size_t next = 0;
  for (std::size_t j = 0; j < answer.size(); ++j) {
    const auto& record = answer[j];
    if (j == 0) {
      EXPECT_EQ(record.NumSwap, 0) << what;
    }
    for (int t = 0; t < record.NumSwap; ++t) {
      const auto a = record.GetSwapIndex(t, 0);
      const auto b = record.GetSwapIndex(t, 1);
      ASSERT_LT(a, 3u) << what;
      ASSERT_LT(b, 3u) << what;
      EXPECT_EQ(a > b ? a - b : b - a, 1u) << what << ": swaps are between neighbouring lanes";
      std::swap(lanes[a], lanes[b]);
    }
    std::size_t inGroup = 0;
    for (; next < placements.size() && placements[next].Distance < record.EndDistance; ++next, ++inGroup) {
      const auto& p = placements[next];
      EXPECT_EQ(p.Color, lanes[static_cast<std::size_t>(p.Lane)])
          << what << ": group " << j << ", obstacle at " << p.Distance << " in lane " << p.Lane;
    }
    EXPECT_GT(inGroup, 0u) << what << ": group " << j << " is empty";
  }
  EXPECT_EQ(next, placements.size()) << what << ": obstacles past the last record";
}

}  // namespace App::GameScene::Testing
