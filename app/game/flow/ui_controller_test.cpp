/*
 * Tests the HUD as the real GameScene file builds it, and the error for a HUD with fields left
 * out. The fixture keeps only the HUD object and runs the engine frame by frame, and the tests
 * read back what the labels, hand and screens show.
 */
#include "app/game/flow/ui_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/values/global_var.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Controllers {
namespace {

// The HUD of the game scene file, spawned alone.
class UiControllerTest : public ::testing::Test {
 protected:
  // The score is global, so it is zeroed before the first frame and again after each test, or one
  // test's points would count up in the next. The runtime member already exists when this body
  // spawns the scene.
  UiControllerTest() {
    GlobalVar::Score = 0;
    for (Engine::SceneObject* root : Engine::Templates::SpawnScene("GameScene")) {
      if (root->Name() != "HUD") Engine::World::Destroy(*root);
    }
    ui = Engine::World::FindFirst<UiController>();
    env.runtime.RunFrames(1);
  }
  ~UiControllerTest() override { GlobalVar::Score = 0; }
  // Reads the label's text after each frame, so it checks what the player sees and not just the
  // stored number.
  std::vector<int> CountUp(int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      env.runtime.RunFrames(1);
      shown.push_back(std::stoi(ui->ScoreLabel().GetText()));
    }
    return shown;
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  UiController* ui = nullptr;
};

// The gaps are 100, 50, 25, 13 and 3. Half of 13 is only 6, so the minimum step of 10 takes 87 to
// 97, and the last step is cut off at 100.
TEST_F(UiControllerTest, AGainOf100CountsUpByHalfTheGap) {
  ASSERT_NE(ui, nullptr);
  GlobalVar::Score = 100;
  EXPECT_EQ(CountUp(6), (std::vector<int>{50, 75, 87, 97, 100, 100}));
}

// A gain of 5 is below the minimum step of 10, so it is complete in one frame.
TEST_F(UiControllerTest, SmallGainsShowInOneFrameAndADropJumps) {
  GlobalVar::Score = 5;
  EXPECT_EQ(CountUp(1), (std::vector<int>{5}));
  ui->SetScore(500);
  GlobalVar::Score = 200;
  EXPECT_EQ(CountUp(1), (std::vector<int>{200}));
}

TEST_F(UiControllerTest, TheHandStandsOverItsLane) {
  ui->ShowTutorial(1, TutorialHandIcon::Anim::Touch);
  EXPECT_EQ(ui->Hand().Position(), 0.0f);
  EXPECT_TRUE(ui->IsTutorialActive());
  ui->ShowTutorial(0, TutorialHandIcon::Anim::SwipeRight);
  EXPECT_EQ(ui->Hand().Position(), 700.0f);
  ui->ShowTutorial(2, TutorialHandIcon::Anim::SwipeLeft);
  EXPECT_EQ(ui->Hand().Position(), -700.0f);
  ui->HideTutorial();
  EXPECT_FALSE(ui->IsTutorialActive());
  EXPECT_EQ(TutorialHandIcon::AnimationIndexFromAnim(static_cast<TutorialHandIcon::Anim>(7)),
            TutorialHandIcon::AnimIndex::Idle);
}

// The handlers are called directly, so the fade does not hold the clicks back. Quit comes first
// and uses up the shared callback, so the Retry after it adds nothing.
TEST_F(UiControllerTest, EachResultCallbackIsUsedOnceAndShowsTheRightEffect) {
  EXPECT_FALSE(ui->ClearScreen().ActiveSelf());
  int next = 0;
  ui->ShowClearScreen(false, [&] { ++next; });
  EXPECT_TRUE(ui->EffectGreat().ActiveSelf());
  EXPECT_FALSE(ui->EffectPerfect().ActiveSelf());
  ui->OnClickNextButton(ui->NextButton());
  ui->OnClickNextButton(ui->NextButton());
  EXPECT_EQ(next, 1);
  std::vector<bool> chosen;
  ui->ShowGameOverScreen([&](bool retry) { chosen.push_back(retry); });
  ui->OnClickQuit(ui->QuitButton());
  ui->OnClickRetry(ui->RetryButton());
  EXPECT_EQ(chosen, (std::vector<bool>{false}));
}

// The component has no fields at all, so reading stops at the first required one, _clearScreen.
TEST(UiControllerTemplate, AMissingHudElementNamesTheFileTheObjectAndTheField) {
  Engine::Testing::TestRuntime env;
  env.assets.Write("Scenes/Broken.json", R"({"objects": [{"name": "HUD", "components": [{"type": "UiController"}]}]})");
  try {
    Engine::Templates::SpawnScene("Broken");
    FAIL() << "no error";
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    for (const char* part : {"Scenes/Broken.json", "object 'HUD'", "_clearScreen"}) {
      EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace App::GameScene::Controllers
