// The pause of play over the shipped game scene: the button and its keys, the player leaving
// (focus), the stopped clock, the countdown, Quit, and the states where there is no pause.
#include "app/game/flow/pause_menu.h"

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_testing.h"
#include "app/game/flow/prepare_state.h"
#include "app/game/squad/player_unit.h"
#include "app/game/values/best_score.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/testing/case_name.h"

namespace App::GameScene::Controllers {
namespace {

using Phase = PauseMenu::Phase;

// The fixture adds to the game-scene fixture a lookup of the menu, a snapshot of what the clock
// drives, and the common opening of playing for a while and pausing by key.
class PauseMenuTest : public Testing::GameSceneTest {
 protected:
  // The time scale is shared by the whole process, so a test that ends while paused would
  // otherwise hand a stopped clock to the next one.
  ~PauseMenuTest() override { Engine::Time::SetTimeScale(1.0f); }

  // Looked up afresh on each call, since a scene load replaces the component; the game scene has
  // to be loaded when it is called.
  PauseMenu& Menu() { return *Engine::World::FindFirst<PauseMenu>(); }
  // What moves with the game's clock: the squad along the track, game time, a runner's clip.
  struct Clock {
    float distance;
    double now;
    double clip;
    // Exact comparison of floating-point values is intended: a stopped clock adds nothing, so even
    // the smallest drift counts as movement.
    bool operator==(const Clock&) const = default;
  };
  Clock Read() {
    return {Dolly().CurrentDistance(), Engine::Time::Now(), Context::Instance()->Units[0]->Animator().StateTime()};
  }
  void PlayThenPauseWithEscape() {
    StartPlay();
    env.runtime.RunFrames(60);
    // The button must be showing first, which proves that play was in a state that allows the
    // pause.
    ASSERT_TRUE(Menu().PauseButton().Owner().ActiveInHierarchy());
    PressKeys(Engine::KeyBit(Engine::Key::Escape));
    ASSERT_EQ(Menu().CurrentPhase(), Phase::Paused);
  }
};

TEST_F(PauseMenuTest, EscapeMidStageStopsTheClockUntilResumed) {
  StartPlay();
  GameSceneController& controller = Controller();
  env.runtime.RunFrames(60);
  PressKeys(Engine::KeyBit(Engine::Key::Escape));
  ASSERT_EQ(Menu().CurrentPhase(), Phase::Paused);
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(controller.Enabled()) << "the state machine does not tick";
  EXPECT_TRUE(Menu().Overlay().ActiveInHierarchy());
  EXPECT_FALSE(Menu().PauseButton().Owner().ActiveInHierarchy());
  const Clock paused = Read();
  env.runtime.RunFrames(120);
  EXPECT_EQ(Read(), paused) << "runners, game time and animation stand still";
  // The play state is still current, so pausing suspends it without replacing it.
  EXPECT_NE(dynamic_cast<States::GameState*>(controller.CurrentState()), nullptr);
}

TEST_F(PauseMenuTest, PKeyAndTheButtonPauseToo) {
  StartPlay();
  env.runtime.RunFrames(30);
  PressKeys(Engine::KeyBit(Engine::Key::P));
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Paused);
  Tap(Menu().ResumeButton().Owner());
  // At 18 frames a step, as the countdown test below counts them, three steps take 54 frames, so
  // 60 see the countdown through.
  env.runtime.RunFrames(60);
  ASSERT_EQ(Menu().CurrentPhase(), Phase::Playing);
  // The lanes are noted before the tap, because taps and swipes both arrive through the pointer
  // and a swap would show up in this table.
  const std::array<int, 3> lanes = Dolly().UnitLookUpTable();
  Tap(Menu().PauseButton().Owner());
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Paused);
  Tap(Menu().ResumeButton().Owner());
  env.runtime.RunFrames(60);
  EXPECT_EQ(Dolly().UnitLookUpTable(), lanes) << "a tap on the pause button is no swipe";
}

TEST_F(PauseMenuTest, ResumeCountsThreeTwoOneBeforeTheClockRuns) {
  PlayThenPauseWithEscape();
  const Clock paused = Read();
  Tap(Menu().ResumeButton().Owner());  // the click lands in the second of its three frames
  ASSERT_EQ(Menu().CurrentPhase(), Phase::CountingDown);
  EXPECT_EQ(Menu().Countdown().GetText(), "3");
  // Eighteen frames make one step of 0.3 s. The countdown already began during the tap, so each
  // check falls just after the number has changed.
  env.runtime.RunFrames(18);
  EXPECT_EQ(Menu().Countdown().GetText(), "2");
  env.runtime.RunFrames(18);
  EXPECT_EQ(Menu().Countdown().GetText(), "1");
  EXPECT_EQ(Read(), paused) << "nothing moves during the countdown";
  ASSERT_TRUE(RunUntil([&] { return Menu().CurrentPhase() == Phase::Playing; }, 30));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Menu().Overlay().ActiveInHierarchy());
  env.runtime.RunFrames(10);
  // Strictly greater, so the test fails if the phase returns to playing but the squad or game time
  // stays frozen.
  EXPECT_GT(Dolly().CurrentDistance(), paused.distance);
  EXPECT_GT(Engine::Time::Now(), paused.now);
}

TEST_F(PauseMenuTest, LosingFocusPausesAndFocusComingBackResumesNothing) {
  StartPlay();
  env.runtime.RunFrames(30);
  env.runtime.SetFocused(false);
  env.runtime.RunFrames(1);
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Paused);
  const Clock paused = Read();
  env.runtime.SetFocused(true);
  env.runtime.RunFrames(120);
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Paused);
  EXPECT_EQ(Read(), paused);
}

// Focus is already back when the only frame runs, so a check of the current focus would miss the
// loss; the menu has to notice that the count of losses grew.
TEST_F(PauseMenuTest, FocusLostAndBackBetweenTwoFramesStillPauses) {
  StartPlay();
  env.runtime.SetFocused(false);
  env.runtime.SetFocused(true);
  env.runtime.RunFrames(1);
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Paused);
}

TEST_F(PauseMenuTest, LosingFocusDuringTheCountdownPausesAgain) {
  PlayThenPauseWithEscape();
  Tap(Menu().ResumeButton().Owner());
  // Ten frames are less than one step, so focus goes while the countdown still shows its first
  // number.
  env.runtime.RunFrames(10);
  env.runtime.SetFocused(false);
  env.runtime.RunFrames(1);
  env.runtime.SetFocused(true);
  // Ninety frames exceed the 54 of a full countdown, so one that had carried on behind the pause
  // would have finished and restarted the clock.
  env.runtime.RunFrames(90);
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Paused);
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
}

TEST_F(PauseMenuTest, QuitRecordsTheScoreAndGoesToTheTitleWithTheClockRunning) {
  // Stage and score are set before play starts, so the run begins from them.
  GlobalVar::StageNo = 2;
  GlobalVar::Score = 4400;
  PlayThenPauseWithEscape();
  // Read once play is paused, since the frames played before may have added to the 4400; from here
  // on the score should stand still until Quit records it.
  const int reached = GlobalVar::Score;
  ASSERT_GE(reached, 4400);
  Tap(Menu().QuitButton().Owner());
  ASSERT_TRUE(RunUntil([&] { return Engine::Runtime::Current().SceneName() == "TitleScene"; }, 60));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(BestScore::Get(), reached) << "the score reached counts for the best";
}

// Where play may not be paused: the button is hidden and neither a key nor the player leaving
// pauses.
enum class Where { BeforeTheFirstTap, AtATutorialStop, OnTheClearScreen, OnTheGameOverScreen };

struct NoPauseCase {
  const char* name;
  Where where;
};

class NoPauseTest : public PauseMenuTest, public ::testing::WithParamInterface<NoPauseCase> {
 protected:
  // Brings the scene to one of the places without a pause. The asserts confirm that it got there,
  // so the test cannot pass merely because the place was missed.
  void Reach(Where where) {
    switch (where) {
      case Where::BeforeTheFirstTap:
        // The scene is loaded without StartPlay, which leaves it waiting for the first touch.
        Load();
        env.runtime.RunFrames(30);
        ASSERT_TRUE(Is<States::PrepareState>());
        return;
      case Where::AtATutorialStop:
        // An integer 0 marks the tutorial as not done. It is written before play starts, so that
        // the run has its tutorial stops.
        Engine::Store::SetInt(InGameTutorial::TutorialKey, 0);
        StartPlay();
        ASSERT_TRUE(RunUntil([&] { return Controller().IsTutorialActive(); }, 600));
        env.runtime.RunFrames(5);
        return;
      case Where::OnTheClearScreen:
        StartPlay();
        // The clear state is queued directly, which spares the test from playing a whole stage; it
        // starts on a later tick, hence the wait for its screen.
        Controller().ChangeState(std::make_unique<States::ClearState>(Controller()));
        ASSERT_TRUE(RunUntil([&] { return Controller().Ui().ClearScreen().ActiveSelf(); }, 60));
        return;
      case Where::OnTheGameOverScreen:
        StartPlay();
        // The game over is reached through play itself: with every runner thrown away, the play
        // state ends the run.
        for (const auto& unit : Context::Instance()->Units) unit->ThrownAway();
        ASSERT_TRUE(RunUntil([&] { return Controller().Ui().GameOverScreen().ActiveSelf(); }, 90));
        return;
    }
  }
};

TEST_P(NoPauseTest, TheButtonHidesAndNothingPauses) {
  Reach(GetParam().where);
  // A failed assert inside Reach returns from Reach alone, so the test has to stop itself here.
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Menu().PauseButton().Owner().ActiveInHierarchy());
  PressKeys(Engine::KeyBit(Engine::Key::P));
  env.runtime.SetFocused(false);
  // This frame runs without focus, so the menu sees the loss while pausing is not allowed; the
  // frames after focus returns show that the loss is not kept for later.
  env.runtime.RunFrames(1);
  env.runtime.SetFocused(true);
  env.runtime.RunFrames(2);
  EXPECT_EQ(Menu().CurrentPhase(), Phase::Playing);
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(PauseMenu, NoPauseTest,
                         ::testing::Values(NoPauseCase{"BeforeTheFirstTap", Where::BeforeTheFirstTap},
                                           NoPauseCase{"AtATutorialStop", Where::AtATutorialStop},
                                           NoPauseCase{"OnTheClearScreen", Where::OnTheClearScreen},
                                           NoPauseCase{"OnTheGameOverScreen", Where::OnTheGameOverScreen}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Controllers
