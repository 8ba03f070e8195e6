// The stage card and the lap after the last stage, over the shipped game scene.
#include "app/game/flow/stage_card.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_scene_testing.h"
#include "engine/testing/case_name.h"

namespace App::GameScene::Controllers {
namespace {

// A time since the card began to show, and the alpha expected then.
struct AlphaCase {
  const char* name;
  float seconds;
  float alpha;
};

class StageCardAlpha : public ::testing::TestWithParam<AlphaCase> {};

// The tolerance covers float rounding, as in (1 - 0.9) / 0.2, which is not exactly 0.5.
TEST_P(StageCardAlpha, FadesInOverAFifthHoldsAndFadesOutByASecond) {
  EXPECT_NEAR(StageCard::AlphaAt(GetParam().seconds), GetParam().alpha, 1e-5f);
}

// The cases sit on both ramps, on the hold and on the borders. At 1.0 the card is already gone,
// because the end of the show time is exclusive.
INSTANTIATE_TEST_SUITE_P(StageCard, StageCardAlpha,
                         ::testing::Values(AlphaCase{"Begins", 0.0f, 0.0f}, AlphaCase{"HalfwayIn", 0.1f, 0.5f},
                                           AlphaCase{"In", 0.2f, 1.0f}, AlphaCase{"Held", 0.5f, 1.0f},
                                           AlphaCase{"HalfwayOut", 0.9f, 0.5f}, AlphaCase{"Gone", 1.0f, 0.0f},
                                           AlphaCase{"Before", -0.1f, 0.0f}),
                         Engine::Testing::CaseName{});

class StageCardTest : public Testing::GameSceneTest {
 protected:
  // Lap is global and outlives the scene, so it goes back to 1 lest a case that reached lap 2 or 3
  // change the next one.
  ~StageCardTest() override { GlobalVar::Lap = 1; }
  StageCard& Card() { return *Engine::World::FindFirst<StageCard>(); }
  // Inactive texts are included, because on lap 1 the lap texts are switched off and the tests
  // still have to find them.
  Engine::Text& TextNamed(const char* name) {
    for (auto* text : Card().Owner().GetComponentsInChildren<Engine::Text>(true)) {
      if (text->Owner().Name() == name) return *text;
    }
    throw std::runtime_error(std::string("no text ") + name);
  }
  // Both halves are needed: the reference to the old controller must have gone empty and a
  // controller must be found, so the old scene cannot pass for the new one.
  static bool Reloaded(const Engine::Ref<GameSceneController>& before) {
    return !before && Engine::World::FindFirst<GameSceneController>() != nullptr;
  }
};

TEST_F(StageCardTest, ShowsTheStageForASecondOnceTheScreenHasFadedIn) {
  GlobalVar::StageNo = 3;
  GlobalVar::Lap = 1;
  Load();
  EXPECT_FALSE(Card().IsShowing()) << "not under the fader";
  ASSERT_TRUE(RunUntil([&] { return Card().IsShowing(); }, 30));
  EXPECT_EQ(TextNamed("Card Stage").GetText(), "STAGE 3");
  EXPECT_FALSE(TextNamed("Card Lap").Owner().ActiveSelf()) << "no lap on the first one";
  EXPECT_FALSE(TextNamed("Lap Badge").Owner().ActiveSelf());
  // Half a second in, well inside the hold between 0.2 and 0.8 seconds, so the alpha must be full.
  // The 31 frames after it bring the total to 61, just past the one second.
  env.runtime.RunFrames(30);
  EXPECT_TRUE(Card().IsShowing());
  EXPECT_FLOAT_EQ(Card().Card().Alpha(), 1.0f);
  env.runtime.RunFrames(31);
  EXPECT_FALSE(Card().IsShowing()) << "gone after a second";
}

TEST_F(StageCardTest, AfterTheLastStageComesStageOneOfLapTwoOnTheCardAndBesideTheStageNumber) {
  GlobalVar::StageNo = 7;
  GlobalVar::Lap = 1;
  GlobalVar::Score = 134900;
  StartPlay();
  Controller().ChangeState(std::make_unique<States::ClearState>(Controller()));
  ASSERT_TRUE(RunUntil([&] { return Controller().Ui().ClearScreen().ActiveSelf(); }, 60));
  // Taken before the tap, as it must point at the controller that the reload destroys.
  const Engine::Ref<GameSceneController> first(&Controller());
  env.runtime.RunFrames(20);
  Tap(Controller().Ui().NextButton().Owner());
  ASSERT_TRUE(RunUntil([&] { return Reloaded(first); }, 60));
  EXPECT_EQ(GlobalVar::StageNo, 1);
  EXPECT_EQ(GlobalVar::Lap, 2);
  // The score carries over into the next lap instead of starting again.
  EXPECT_EQ(GlobalVar::Score, 134900);
  ASSERT_TRUE(RunUntil([&] { return Card().IsShowing(); }, 40));
  EXPECT_EQ(TextNamed("Card Stage").GetText(), "STAGE 1");
  EXPECT_EQ(TextNamed("Card Lap").GetText(), "LAP 2");
  EXPECT_TRUE(TextNamed("Card Lap").Owner().ActiveSelf());
  EXPECT_EQ(TextNamed("Lap Badge").GetText(), "LAP 2");
  // Checked through the whole hierarchy, as the badge must be visible on the HUD while its parents
  // are active too.
  EXPECT_TRUE(TextNamed("Lap Badge").Owner().ActiveInHierarchy());
  EXPECT_EQ(Controller().Ui().StageLabel().GetText(), "STAGE 1");
}

TEST_F(StageCardTest, ANewGameIsLapOneAgain) {
  GlobalVar::StageNo = 4;
  GlobalVar::Lap = 3;
  GlobalVar::InitializeForNewGame();
  Load();
  ASSERT_TRUE(RunUntil([&] { return Card().IsShowing(); }, 30));
  EXPECT_FALSE(TextNamed("Lap Badge").Owner().ActiveSelf());
  // Checked on its own because the badge alone does not prove it: with StageNo at 0 the card
  // assumes lap 1 whatever Lap holds.
  EXPECT_EQ(GlobalVar::Lap, 1);
}

}  // namespace
}  // namespace App::GameScene::Controllers
