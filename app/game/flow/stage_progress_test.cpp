// The progress bar under the score and its runners' dots, over the shipped game scene.
#include "app/game/flow/stage_progress.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/game/flow/game_scene_testing.h"
#include "app/game/squad/player_unit.h"
#include "app/game/stage/stage.h"
#include "app/game/track/run_way.h"
#include "app/game/values/unit_color.h"
#include "engine/testing/case_name.h"
#include "engine/ui/canvas_layout.h"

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

// The quotients show each branch of Fraction: 40 / 160 is 0.25, 170 / 160 is 1.0625 and is clamped
// to 1, and a goal of 0 is answered with 0 before any division.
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
  // Finds the node by its object's name below the bar, so renaming "Fill" in the scene ends the
  // test in the throw below.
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
  // Repeats the sum that StageProgress::Update stores as its goal distance, so the two have to
  // change together.
  float Goal() { return Context::Instance()->Stage->RunWay().Length() + Entities::PlayerUnitDolly::GoalRunOn; }
};

TEST_F(StageProgressTest, FillsAsTheDistanceOverTheGoalAndIsFullAtTheGoal) {
  StartPlay();
  ClearTheRoad();
  EXPECT_FLOAT_EQ(Fill().AnchorMax().x, Dolly().CurrentDistance() / Goal());
  for (int step = 0; step < 3; ++step) {
    // Three rounds of 45 frames, so the checks fall after 45, 90 and 135 frames.
    env.runtime.RunFrames(45);
    ASSERT_GT(Dolly().CurrentDistance(), 0.0f);
    // The plain quotient is compared without a clamp, which fits only while the dolly is short of
    // the goal. It uses the distance at the end of the frame, so a bar that updated before the
    // dolly moved would lag a frame behind and fail here.
    EXPECT_FLOAT_EQ(Fill().AnchorMax().x, Dolly().CurrentDistance() / Goal()) << "after " << (step + 1) * 45;
    EXPECT_FLOAT_EQ(Bar().Fill(), Fill().AnchorMax().x);
  }
  ASSERT_TRUE(RunUntil([&] { return Dolly().DidReachGoal(); }, 4000));
  // One more frame gives the bar an Update after the goal was reached, whichever of the two
  // components updates first.
  env.runtime.RunFrames(1);
  EXPECT_FLOAT_EQ(Fill().AnchorMax().x, 1.0f);
}

TEST_F(StageProgressTest, AThrownRunnersDotTurnsGreyAndTheOthersKeepTheirColours) {
  StartPlay();
  // The dots get their runners' colours in the first Update that finds both the dolly and the
  // stage, so a frame has to pass before they are read.
  env.runtime.RunFrames(1);
  EXPECT_EQ(Dot("Yellow").Color(), ToColor(UnitColor::Yellow));
  // Index 1 is the same runner in the context's units, in the bar's dots and in
  // PlayerUnit::Colors; the bar relies on all three sharing one order.
  Context::Instance()->Units[1]->ThrownAway();  // yellow
  env.runtime.RunFrames(1);
  // This is the default of _thrownColor; a scene that sets the field to another colour needs the
  // same change here.
  EXPECT_EQ(Dot("Yellow").Color(), Rgba(0.55f, 0.57f, 0.6f, 1.0f));
  // The flags of the other two runners did not change, so Update passes over them without touching
  // their dots.
  EXPECT_EQ(Dot("Green").Color(), ToColor(UnitColor::Green));
  EXPECT_EQ(Dot("Red").Color(), ToColor(UnitColor::Red));
}

// The bar and its dots on the screens the game meets: the dots ride inside the bar all the
// way, and at the goal the fill and the last dot end exactly where the bar ends.
struct ShapeCase {
  const char* name;
  Vec2 screen;
};

class StageProgressOnScreen : public ::testing::TestWithParam<ShapeCase> {
 protected:
  StageProgressOnScreen() : pointer(GetParam().screen) {
    env.runtime.SetPointerSource(&pointer);
    // Stage and score are globals that outlive a case, so they are set here and put back to 0 in
    // the destructor.
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
    App::Bootstrap::InitializeApplication();
    Engine::Store::SetInt(InGameTutorial::TutorialKey, 1);
  }
  ~StageProgressOnScreen() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
  }
  // Gives the bounds of the object's own rectangle after its placement's transform, so the bar,
  // its dots and its fill can be compared in one screen space.
  static Engine::UiRect Box(const Engine::SceneObject& object) {
    const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(object);
    return placement.ToScreen.Bounds(placement.Rect);
  }
  // Searches the RectNodes rather than the graphics, so the one lookup serves the dots and the
  // fill.
  static Engine::SceneObject& Named(Engine::SceneObject& under, const char* name) {
    for (auto* node : under.GetComponentsInChildren<Engine::RectNode>(true)) {
      if (node->Owner().Name() == name) return node->Owner();
    }
    throw std::runtime_error(std::string("no ") + name);
  }
  // Every dot lies within the bar from left to right.
  void ExpectDotsInside(Engine::SceneObject& bar, const char* when) {
    const Engine::UiRect box = Box(bar);
    for (const char* dot : {"Green", "Yellow", "Red"}) {
      const Engine::UiRect at = Box(Named(bar, dot));
      // The slack of 0.01 allows for rounding in the transforms and is far too small to hide a dot
      // that sticks out.
      EXPECT_GE(at.Min.x, box.Min.x - 0.01f) << dot << " " << when;
      EXPECT_LE(at.Max.x, box.Max.x + 0.01f) << dot << " " << when;
    }
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  Engine::ScriptedPointer pointer;
};

TEST_P(StageProgressOnScreen, TheDotsRideInsideTheBarAndEndAtItsEndAtTheGoal) {
  env.runtime.LoadSceneNow(GameSceneController::SceneName);
  env.runtime.RunFrames(20);
  Engine::SceneObject& bar = Engine::World::FindFirst<StageProgress>()->Owner();
  const Engine::UiRect box = Box(bar);
  // On a bar with hardly any width the start and the end fall together, and the position checks
  // below would pass without showing anything.
  ASSERT_GT(box.Max.x - box.Min.x, 100.0f) << "the bar is on screen";
  // The squad stands a few hundredths of the way in before it runs.
  EXPECT_NEAR(Box(Named(bar, "Green")).Min.x, box.Min.x, 2.0f) << "the first dot starts at the bar's start";
  ExpectDotsInside(bar, "at the start");
  pointer.Press(GetParam().screen * 0.5f, 2);
  pointer.Release(GetParam().screen * 0.5f);
  env.runtime.RunFrames(4);
  auto* controller = Engine::World::FindFirst<GameSceneController>();
  // A tap that did not start play is reported here, rather than after 4000 frames of a dolly that
  // stands still.
  ASSERT_NE(dynamic_cast<States::GameState*>(controller->CurrentState()), nullptr) << "play began";
  // With the obstacles destroyed none of them can throw a runner off on the way to the goal.
  for (Entities::Obstacle* obstacle : Engine::World::FindAll<Entities::Obstacle>()) {
    Engine::World::Destroy(obstacle->Owner());
  }
  Entities::PlayerUnitDolly& dolly = *Context::Instance()->Dolly;
  // Runs a frame at a time so that the loop ends on the very frame the goal is reached; the limit
  // turns a dolly that never arrives into a failure.
  for (int frame = 0; frame < 4000 && !dolly.DidReachGoal(); ++frame) {
    env.runtime.RunFrames(1);
    // Checks at frames 0, 300, 600 and so on. Halfway along a bar 600 wide, a head 60 wide has its
    // anchor at 300 and its pivot at 30, so it spans 270 to 330.
    if (frame % 300 == 0) ExpectDotsInside(bar, ("at frame " + std::to_string(frame)).c_str());
  }
  ASSERT_TRUE(dolly.DidReachGoal());
  // The bar needs an Update that sees the final distance before its end position is measured.
  env.runtime.RunFrames(1);
  ExpectDotsInside(bar, "at the goal");
  EXPECT_NEAR(Box(Named(bar, "Fill")).Max.x, box.Max.x, 0.01f) << "the fill is full";
  // At a fraction of 1 the head's pivot is its right edge and its anchor the bar's end, so the
  // last dot touches the end only if it also fills the head up to that edge.
  EXPECT_NEAR(Box(Named(bar, "Red")).Max.x, box.Max.x, 0.01f) << "the last dot ends at the bar's end";
}

// Width over height runs from 0.45 (1080 by 2400) to about 1.78 (1920 by 1080), so a layout that
// only suits one shape of screen fails in some case.
INSTANTIATE_TEST_SUITE_P(StageProgress, StageProgressOnScreen,
                         ::testing::Values(ShapeCase{"Reference720x1280", {720, 1280}},
                                           ShapeCase{"Tall1080x2400", {1080, 2400}},
                                           ShapeCase{"Phone390x844", {390, 844}},
                                           ShapeCase{"Tablet768x1024", {768, 1024}},
                                           ShapeCase{"Landscape1920x1080", {1920, 1080}}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Controllers
