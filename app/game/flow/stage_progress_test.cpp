// The progress bar under the score and its runners' dots, over the shipped game scene.
#include "app/game/flow/stage_progress.h"

#include <gtest/gtest.h>

#include "app/game/flow/game_scene_testing.h"
#include "app/game/squad/player_unit.h"
#include "app/game/stage/stage.h"
#include "app/game/track/run_way.h"
#include "app/game/values/unit_color.h"
#include "engine/testing/case_name.h"

namespace App::GameScene::Controllers {
namespace {

struct FractionCase {
  const char* name;
  float distance;
  float goal;
  float fraction;
};

class StageProgressFraction : public ::testing::TestWithParam<FractionCase> {};

TEST_P(StageProgressFraction, IsTheDistanceOverTheGoalWithinZeroAndOne) {
  EXPECT_FLOAT_EQ(StageProgress::Fraction(GetParam().distance, GetParam().goal), GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(StageProgress, StageProgressFraction,
                         ::testing::Values(FractionCase{"AtTheStart", 0.0f, 160.0f, 0.0f},
                                           FractionCase{"Quarter", 40.0f, 160.0f, 0.25f},
                                           FractionCase{"AtTheGoal", 160.0f, 160.0f, 1.0f},
                                           FractionCase{"PastTheGoal", 170.0f, 160.0f, 1.0f},
                                           FractionCase{"NoGoalYet", 10.0f, 0.0f, 0.0f}),
                         Engine::Testing::CaseName{});

class StageProgressTest : public Testing::GameSceneTest {
 protected:
  StageProgress& Bar() { return *Engine::World::FindFirst<StageProgress>(); }
  Engine::RectNode& Fill() {
    for (auto* node : Bar().Owner().GetComponentsInChildren<Engine::RectNode>(true)) {
      if (node->Owner().Name() == "Fill") return *node;
    }
    throw std::runtime_error("no fill");
  }
  Engine::Graphic& Dot(const char* name) {
    for (auto* dot : Bar().Owner().GetComponentsInChildren<Engine::Graphic>(true)) {
      if (dot->Owner().Name() == name) return *dot;
    }
    throw std::runtime_error(std::string("no dot ") + name);
  }
  float Goal() { return Context::Instance()->Stage->RunWay().Length() + Entities::PlayerUnitDolly::GoalRunOn; }
};

TEST_F(StageProgressTest, FillsAsTheDistanceOverTheGoalAndIsFullAtTheGoal) {
  StartPlay();
  ClearTheRoad();
  EXPECT_FLOAT_EQ(Fill().AnchorMax().x, Dolly().CurrentDistance() / Goal());
  for (int step = 0; step < 3; ++step) {
    env.runtime.RunFrames(45);
    ASSERT_GT(Dolly().CurrentDistance(), 0.0f);
    EXPECT_FLOAT_EQ(Fill().AnchorMax().x, Dolly().CurrentDistance() / Goal()) << "after " << (step + 1) * 45;
    EXPECT_FLOAT_EQ(Bar().Fill(), Fill().AnchorMax().x);
  }
  ASSERT_TRUE(RunUntil([&] { return Dolly().DidReachGoal(); }, 4000));
  env.runtime.RunFrames(1);
  EXPECT_FLOAT_EQ(Fill().AnchorMax().x, 1.0f);
}

TEST_F(StageProgressTest, AThrownRunnersDotTurnsGreyAndTheOthersKeepTheirColours) {
  StartPlay();
  env.runtime.RunFrames(1);
  EXPECT_EQ(Dot("Yellow").Color(), ToColor(UnitColor::Yellow));
  Context::Instance()->Units[1]->ThrownAway();  // yellow
  env.runtime.RunFrames(1);
  EXPECT_EQ(Dot("Yellow").Color(), Rgba(0.55f, 0.57f, 0.6f, 1.0f));
  EXPECT_EQ(Dot("Green").Color(), ToColor(UnitColor::Green));
  EXPECT_EQ(Dot("Red").Color(), ToColor(UnitColor::Red));
}

}  // namespace
}  // namespace App::GameScene::Controllers
