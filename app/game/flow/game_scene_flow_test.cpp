// The game scene's flow over the shipped scene file, headless, driven through the scripted
// pointer: start, play, clear and game over, and their hand-overs.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/flow/prepare_state.h"
#include "app/game/squad/lane_layout.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/obstacle.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "app/shell/boot/bootstrap.h"
#include "engine/core/component_registry.h"
#include "engine/input/pointer_input.h"
#include "engine/render/light.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Controllers::States {
namespace {

constexpr Vec2 Middle{540, 700};

class GameSceneFlowTest : public ::testing::Test {
 protected:
  GameSceneFlowTest() {
    env.runtime.SetPointerSource(&pointer);
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
    App::Bootstrap::InitializeApplication();
    Engine::Store::SetInt(InGameTutorial::TutorialKey, 1);
  }
  ~GameSceneFlowTest() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
  }
  void Load() {
    env.runtime.LoadSceneNow(GameSceneController::SceneName);
    env.runtime.RunFrames(1);
  }
  GameSceneController& Controller() { return *Engine::World::FindFirst<GameSceneController>(); }
  Entities::PlayerUnitDolly& Dolly() { return *Context::Instance()->Dolly; }
  template <typename State>
  bool Is() {
    return dynamic_cast<State*>(Controller().CurrentState()) != nullptr;
  }
  void Tap() {
    pointer.Press(Middle, 2);
    pointer.Release(Middle);
    env.runtime.RunFrames(3);
  }
  // Loads the scene, waits for the fade-in and starts play.
  void StartPlay() {
    Load();
    env.runtime.RunFrames(20);
    Tap();
    env.runtime.RunFrames(1);
    ASSERT_TRUE(Is<GameState>());
  }
  // Runs until the predicate holds, at most the frames given; whether it held.
  template <typename Predicate>
  bool RunUntil(Predicate done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) env.runtime.RunFrames(1);
    return done();
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  Engine::ScriptedPointer pointer;
};

TEST_F(GameSceneFlowTest, EnteringDirectlyPlaysStageOneWithScoreZeroAndRecordsTheBaseScore) {
  GlobalVar::Score = 500;  // left over: entering without a game starts a new one
  Load();
  EXPECT_EQ(GlobalVar::StageNo, 1);
  EXPECT_EQ(GlobalVar::Score, 0);
  EXPECT_EQ(Context::Instance()->BaseScore, 0) << "recorded after the new game began";
  EXPECT_TRUE(Is<PrepareState>());
  EXPECT_EQ(Controller().Ui().StageLabel().GetText(), "STAGE 1");
}

TEST_F(GameSceneFlowTest, AReleaseBeforeTheFadeInEndsDoesNotStartPlayTheFirstAfterItDoes) {
  pointer.Press(Middle, 3);
  pointer.Release(Middle);
  Load();
  env.runtime.RunFrames(25);
  EXPECT_TRUE(Is<PrepareState>());
  EXPECT_TRUE(Controller().IsTutorialActive()) << "the hand shows the touch once the screen is clear";
  Tap();
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Is<GameState>());
  EXPECT_FALSE(Controller().IsTutorialActive());
}

TEST_F(GameSceneFlowTest, TheLaterStageShowsTheCarriedOverScoreFromItsFirstFrame) {
  GlobalVar::StageNo = 3;
  GlobalVar::Score = 12300;
  Load();
  EXPECT_EQ(Controller().Ui().ScoreLabel().GetText(), "12300");
  EXPECT_EQ(Context::Instance()->BaseScore, 12300);
}

TEST_F(GameSceneFlowTest, ASwipeDuringALaneChangeIsDropped) {
  StartPlay();
  pointer.Swipe({180, 700}, {320, 700}, 6);  // the left-hand runner to the middle
  RunUntil([&] { return Dolly().IsAnyUnitMoving(); }, 20);
  ASSERT_TRUE(Dolly().IsAnyUnitMoving());
  pointer.Swipe({900, 700}, {760, 700}, 2);  // the right-hand runner, while the others still move
  env.runtime.RunFrames(3);
  RunUntil([&] { return !Dolly().IsAnyUnitMoving(); }, 60);
  EXPECT_EQ(Dolly().UnitLookUpTable(), (std::array<int, 3>{0, 2, 1}));
}

// A desktop key's swipe is one frame long and taken as its frame begins: the swap is made in
// the next frame. A key while that swipe is still queued is queued too and played, and the
// play state drops it, as a runner is changing lanes; a key 0.4 s later swaps again.
TEST_F(GameSceneFlowTest, AKeySwapIsMadeInTheNextFrameAndAKeyQueuedBehindItIsPlayed) {
  StartPlay();
  const std::array<int, 3> start = Dolly().UnitLookUpTable();
  pointer.PressKeys(Engine::KeyBit(Engine::Key::Right));  // the middle runner to the right
  env.runtime.RunFrames(1);
  EXPECT_EQ(Dolly().UnitLookUpTable(), start) << "the swipe is under way";
  pointer.PressKeys(Engine::KeyBit(Engine::Key::D));  // the right-hand runner to the left
  env.runtime.RunFrames(1);
  EXPECT_EQ(Dolly().UnitLookUpTable(), (std::array<int, 3>{start[1], start[0], start[2]}));
  EXPECT_TRUE(Dolly().IsAnyUnitMoving());
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Engine::Input::GetPointerDown()) << "the second key's swipe is played";
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Engine::Input::GetPointerUp());
  EXPECT_EQ(Dolly().UnitLookUpTable(), (std::array<int, 3>{start[1], start[0], start[2]})) << "and dropped";

  env.runtime.RunFrames(24 - 4);
  pointer.PressKeys(Engine::KeyBit(Engine::Key::Right));  // 0.4 s after the first
  env.runtime.RunFrames(2);
  EXPECT_EQ(Dolly().UnitLookUpTable(), start) << "swapped back";
}

// At a tutorial point a swipe that is not the one shown is dropped: the squad stays held and
// the hand pulses, so the player sees that it still waits; the swap it shows goes on.
TEST_F(GameSceneFlowTest, AWrongSwipeInTheTutorialPulsesTheHandAndTheSquadWaits) {
  Engine::Store::SetInt(InGameTutorial::TutorialKey, 0);
  StartPlay();
  ASSERT_TRUE(RunUntil([&] { return Controller().IsTutorialActive(); }, 600));
  const auto& game = dynamic_cast<GameState&>(*Controller().CurrentState());
  const InGameTutorial::Info point = game.Tutorial()->Answers()[0];
  const float distance = Dolly().CurrentDistance();
  // Over the runner to move (slot 2 on the left, 0 on the right), first the other way.
  const float x = 1080.0f * Entities::LaneLayout::LaneX(point.From);
  const float toward = point.To < point.From ? 160.0f : -160.0f;
  pointer.Swipe({x, 700}, {x - toward, 700}, 4);
  RunUntil([&] { return Controller().Ui().Hand().IsPulsing(); }, 10);
  EXPECT_TRUE(Controller().Ui().Hand().IsPulsing());
  env.runtime.RunFrames(30);
  EXPECT_EQ(game.Tutorial()->Index(), 0);
  EXPECT_TRUE(Controller().IsTutorialActive());
  EXPECT_EQ(Dolly().CurrentDistance(), distance) << "the squad is held";
  pointer.Swipe({x, 700}, {x + toward, 700}, 4);
  env.runtime.RunFrames(8);
  EXPECT_EQ(game.Tutorial()->Index(), 1);
  EXPECT_FALSE(Controller().IsTutorialActive());
}

// While the tutorial runs, a swipe is taken only while it waits at a point: even the swap of
// the next point is dropped before the squad reaches it, and after a point is answered.
TEST_F(GameSceneFlowTest, InTheTutorialASwipeBetweenItsPointsIsDropped) {
  Engine::Store::SetInt(InGameTutorial::TutorialKey, 0);
  StartPlay();
  const auto& game = dynamic_cast<GameState&>(*Controller().CurrentState());
  const InGameTutorial& tutorial = *game.Tutorial();
  ASSERT_GE(tutorial.Answers().size(), 2u);
  const InGameTutorial::Info first = tutorial.Answers()[0];
  const InGameTutorial::Info second = tutorial.Answers()[1];
  const auto swipe = [&](const InGameTutorial::Info& point) {
    const float x = 1080.0f * Entities::LaneLayout::LaneX(point.From);
    pointer.Swipe({x, 700}, {x + (point.To < point.From ? 160.0f : -160.0f), 700}, 4);
    env.runtime.RunFrames(8);
  };
  const std::array<int, 3> start = Dolly().UnitLookUpTable();

  swipe(first);
  ASSERT_LT(Dolly().CurrentDistance(), first.Distance) << "the squad is not yet at the first point";
  EXPECT_FALSE(tutorial.CanAcceptInput());
  EXPECT_EQ(Dolly().UnitLookUpTable(), start) << "dropped before the point";
  EXPECT_EQ(tutorial.Index(), 0);

  ASSERT_TRUE(RunUntil([&] { return tutorial.CanAcceptInput(); }, 1200));
  EXPECT_TRUE(Controller().IsTutorialActive()) << "the hand shows the swap waited for";
  swipe(first);
  EXPECT_EQ(tutorial.Index(), 1);
  EXPECT_FALSE(tutorial.CanAcceptInput());
  ASSERT_TRUE(RunUntil([&] { return !Dolly().IsAnyUnitMoving(); }, 60));
  const std::array<int, 3> afterFirst = Dolly().UnitLookUpTable();
  EXPECT_NE(afterFirst, start);

  swipe(second);
  ASSERT_LT(Dolly().CurrentDistance(), second.Distance) << "the squad is not yet at the second point";
  EXPECT_EQ(Dolly().UnitLookUpTable(), afterFirst) << "dropped between the points";
  EXPECT_EQ(tutorial.Index(), 1);
}

// The goal stores the tutorial as done whether or not it ran: a stored 2 (not 0, so the
// tutorial is off) becomes 1.
TEST_F(GameSceneFlowTest, ReachingTheGoalStoresTheTutorialAsDoneWhenItWasOff) {
  Engine::Store::SetInt(InGameTutorial::TutorialKey, 2);
  StartPlay();
  ASSERT_FALSE(dynamic_cast<GameState&>(*Controller().CurrentState()).TutorialEnabled());
  for (Entities::Obstacle* obstacle : Engine::World::FindAll<Entities::Obstacle>()) {
    Engine::World::Destroy(obstacle->Owner());
  }
  ASSERT_TRUE(RunUntil([&] { return Is<ClearState>(); }, 4000));
  EXPECT_EQ(Engine::Store::GetInt(InGameTutorial::TutorialKey, -1), 1);
}

TEST_F(GameSceneFlowTest, LosingTheLastRunnerLeadsToGameOverInTheNextTick) {
  StartPlay();
  for (const auto& unit : Context::Instance()->Units) unit->ThrownAway();
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Is<GameState>()) << "asked for, not yet started";
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Is<GameOverState>());
}

// How an attempt ends and the button pressed on its result screen.
enum class Ending { ClearThenNext, ClearThenTitle, GameOverThenRetry, GameOverThenQuit };

// The stage and score an attempt begins with and the points it scores, how it ends, and what
// the scene loaded then begins with.
struct ResultCase {
  const char* name;
  int stage;
  int score;
  int gained;
  Ending ending;
  const char* scene;
  int nextStage;
  int nextScore;
};

class ResultButton : public GameSceneFlowTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ResultButton, LoadsTheNextSceneWithTheStageAndScoreItShould) {
  const ResultCase& c = GetParam();
  GlobalVar::StageNo = c.stage;
  GlobalVar::Score = c.score;
  StartPlay();
  GlobalVar::AddScore(c.gained);
  UiController& ui = Controller().Ui();
  const bool cleared = c.ending == Ending::ClearThenNext || c.ending == Ending::ClearThenTitle;
  if (cleared) {
    Controller().ChangeState(std::make_unique<ClearState>(Controller()));
    ASSERT_TRUE(RunUntil([&] { return ui.ClearScreen().ActiveSelf(); }, 60));
    EXPECT_TRUE(ui.EffectPerfect().ActiveSelf()) << "all three runners reached the goal";
  } else {
    for (const auto& unit : Context::Instance()->Units) unit->ThrownAway();
    ASSERT_TRUE(RunUntil([&] { return ui.GameOverScreen().ActiveSelf(); }, 80));
  }
  const Engine::Ref<GameSceneController> first(&Controller());
  switch (c.ending) {
    case Ending::ClearThenNext:
      ui.OnClickNextButton(ui.NextButton());
      break;
    case Ending::ClearThenTitle:
      ui.OnClickTitle(ui.TitleButton());
      break;
    case Ending::GameOverThenRetry:
      ui.OnClickRetry(ui.RetryButton());
      break;
    case Ending::GameOverThenQuit:
      ui.OnClickQuit(ui.QuitButton());
      break;
  }
  ASSERT_TRUE(RunUntil([&] { return !first; }, 40)) << "a scene was loaded";
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.SceneName(), c.scene);
  EXPECT_EQ(GlobalVar::StageNo, c.nextStage);
  EXPECT_EQ(GlobalVar::Score, c.nextScore);
  if (std::string(c.scene) == GameSceneController::SceneName) {
    // A new controller runs; it may sit where the old one was (scene objects reuse their
    // slots), so only the old one's reference tells them apart.
    ASSERT_NE(Engine::World::FindFirst<GameSceneController>(), nullptr);
    EXPECT_EQ(Context::Instance()->BaseScore, c.nextScore) << "the score the new attempt began with";
    EXPECT_EQ(Controller().Ui().StageLabel().GetText(), "STAGE " + std::to_string(c.nextStage));
  }
}

INSTANTIATE_TEST_SUITE_P(
    GameSceneFlow, ResultButton,
    testing::Values(
        ResultCase{"ClearStage3NextPlaysStage4", 3, 12300, 700, Ending::ClearThenNext, "GameScene", 4, 13000},
        ResultCase{"ClearStage7NextPlaysStage1", 7, 134900, 0, Ending::ClearThenNext, "GameScene", 1, 134900},
        ResultCase{"ClearTitleLeavesStageAndScore", 3, 12300, 700, Ending::ClearThenTitle, "TitleScene", 3, 13000},
        ResultCase{"GameOverRetryReplaysWithTheStartingScore", 2, 4000, 700, Ending::GameOverThenRetry, "GameScene", 2,
                   4000},
        ResultCase{"GameOverQuitLeavesStageAndScore", 2, 4000, 700, Ending::GameOverThenQuit, "TitleScene", 2, 4700}),
    Engine::Testing::CaseName{});

// How a result screen is reached, the length of every frame, and the update of the state in
// which the screen opens: the first frame at or after 0.6 s (clear) or 1 s (game over).
struct ScreenDelayCase {
  const char* name;
  bool cleared;
  double frameSeconds;
  int openingUpdate;
};

class ResultScreenDelay : public GameSceneFlowTest, public testing::WithParamInterface<ScreenDelayCase> {};

TEST_P(ResultScreenDelay, TheScreenOpensInTheFirstFrameAtOrAfterItsDelay) {
  const ScreenDelayCase& c = GetParam();
  StartPlay();
  UiController& ui = Controller().Ui();
  if (c.cleared) {
    Controller().ChangeState(std::make_unique<ClearState>(Controller()));
  } else {
    Controller().ChangeState(std::make_unique<GameOverState>(Controller()));
  }
  const Engine::SceneObject& screen = c.cleared ? ui.ClearScreen() : ui.GameOverScreen();
  for (int update = 1; update < c.openingUpdate; ++update) env.runtime.RunFrame(c.frameSeconds);
  EXPECT_FALSE(screen.ActiveSelf()) << "open before update " << c.openingUpdate;
  env.runtime.RunFrame(c.frameSeconds);
  EXPECT_TRUE(screen.ActiveSelf()) << "still closed in update " << c.openingUpdate;
}

INSTANTIATE_TEST_SUITE_P(GameSceneFlow, ResultScreenDelay,
                         testing::Values(ScreenDelayCase{"ClearAt60Hz", true, 1.0 / 60.0, 36},
                                         ScreenDelayCase{"ClearAt100Hz", true, 0.01, 60},
                                         ScreenDelayCase{"ClearAt144Hz", true, 1.0 / 144.0, 87},
                                         ScreenDelayCase{"GameOverAt60Hz", false, 1.0 / 60.0, 60},
                                         ScreenDelayCase{"GameOverAt100Hz", false, 0.01, 100},
                                         ScreenDelayCase{"GameOverAt144Hz", false, 1.0 / 144.0, 144}),
                         Engine::Testing::CaseName{});

TEST_F(GameSceneFlowTest, WithoutALightTheClearStateStillOpensItsScreen) {
  StartPlay();
  for (Engine::Light* light : Engine::World::FindAll<Engine::Light>()) Engine::World::Destroy(light->Owner());
  env.runtime.RunFrames(1);
  ASSERT_EQ(Engine::World::FindFirst<Engine::Light>(), nullptr);
  Controller().ChangeState(std::make_unique<ClearState>(Controller()));
  EXPECT_TRUE(RunUntil([&] { return Controller().Ui().ClearScreen().ActiveSelf(); }, 60));
}

// Throws every runner away in the physics step in which the dolly reaches the goal, after it.
class LoseAllAtTheGoal final : public Engine::Component {
 protected:
  void FixedUpdate() override {
    auto* context = Context::Instance();
    if (done || !context->Dolly->DidReachGoal()) return;
    done = true;
    for (const auto& unit : context->Units) {
      if (unit->IsAlive) unit->ThrownAway();
    }
  }
  bool done = false;
};
REGISTER_COMPONENT(LoseAllAtTheGoal, "LoseAllAtTheGoal");

TEST_F(GameSceneFlowTest, TheGoalAndTheLastRunnerInTheSameFrameClearTheStage) {
  StartPlay();
  // A clear road, so that the squad is whole when it reaches the goal.
  for (Entities::Obstacle* obstacle : Engine::World::FindAll<Entities::Obstacle>()) {
    Engine::World::Destroy(obstacle->Owner());
  }
  Engine::World::Create("Referee").AddComponent<LoseAllAtTheGoal>();
  ASSERT_TRUE(RunUntil([&] { return Dolly().DidReachGoal(); }, 4000));
  EXPECT_FALSE(Dolly().IsAnyUnitAlive());
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Is<ClearState>());
  ASSERT_TRUE(RunUntil([&] { return Controller().Ui().ClearScreen().ActiveSelf(); }, 60));
  EXPECT_TRUE(Controller().Ui().EffectGreat().ActiveSelf());
}

}  // namespace
}  // namespace App::GameScene::Controllers::States
