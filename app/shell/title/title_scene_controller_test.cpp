/*
 * Drives the shipped title scene frame by frame and checks the demo, the start of a game, the
 * pulsing sign and the agreement gate. The fixture prepares a data folder with both documents
 * accepted, maps an empty game scene and loads the title, so each of its tests begins during the
 * first fade-in. The waits are worked out from the runway's length at 8 units a second, so another
 * _speed in the scene would shift them.
 */
#include "app/shell/title/title_scene_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game/values/global_var.h"
#include "app/shell/agreement/agreement_window.h"
#include "app/shell/shell_testing.h"
#include "app/shell/title/title_scene_ui_controller.h"
#include "engine/ui/text.h"
#include "kit/fader/screen_fader.h"

namespace App::TitleScene::Controllers {
namespace {

using Pavobox::UserInterfaces::ScreenFader;
using Shell::Testing::ShellScene;

// A second launch (both documents accepted) with an empty stand-in for the game scene.
class TitleSceneTest : public ::testing::Test {
 protected:
  // The settings file has to be in the folder before ShellScene is built, since its constructor
  // starts the runtime and the application on that folder.
  TitleSceneTest() : shell(Accepted()) {
    shell.data->Write("GameScene.json", R"({"objects": []})");
    shell.runtime.Assets().MapFile("Scenes/GameScene.json", shell.data->Path() / "GameScene.json");
    // Values a new game does not start with, so a test can tell that StartGame has reset them to
    // stage 1 and score 0.
    GameScene::GlobalVar::StageNo = 5;
    GameScene::GlobalVar::Score = 1234;
    shell.Load("TitleScene");
  }
  static std::unique_ptr<Engine::Testing::TempDir> Accepted() {
    auto data = std::make_unique<Engine::Testing::TempDir>();
    data->Write("settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})");
    return data;
  }
  TitleSceneController& Controller() { return *shell.runtime.Graph().FindFirst<TitleSceneController>(); }
  TitleSceneUiController& Ui() { return *shell.runtime.Graph().FindFirst<TitleSceneUiController>(); }
  // The centre of the 1080 x 1920 screen. TapAt also runs three frames, so the fade-out is already
  // under way when this returns.
  void TapToStart() { shell.TapAt({540, 960}); }
  // Frames until the game scene is in place, at most a second.
  int FramesToGameScene() {
    int frames = 0;
    while (shell.runtime.SceneName() != "GameScene" && frames < 60) {
      shell.runtime.RunFrames(1);
      ++frames;
    }
    return frames;
  }

  ShellScene shell;
};

TEST_F(TitleSceneTest, ATapDuringTheFirstFadeInStillStartsANewGame) {
  // Sequence is still waiting for its fade-in, so this tap takes the path where no demo was ever
  // launched.
  ASSERT_FALSE(Controller().IsDemoRunning());
  TapToStart();
  EXPECT_EQ(ShellScene::ClicksPlaying(), 1);
  EXPECT_EQ(GameScene::GlobalVar::StageNo, 1);
  EXPECT_EQ(GameScene::GlobalVar::Score, 0);
  EXPECT_LT(FramesToGameScene(), 30);
  EXPECT_TRUE(ScreenFader::IsFolded());
}

TEST_F(TitleSceneTest, TheDemoFliesTheTrackThenStartsOverUnderCover) {
  // 18 frames, enough for the first fade-in to end and MoveCamera to start.
  shell.RunSeconds(0.3);
  ASSERT_TRUE(Controller().IsDemoRunning());
  const auto* runWay = Controller().RunWay();
  Engine::Node& target = ShellScene::Find("Camera Target").GetNode();
  shell.RunSeconds(runWay->Length() / 8.0f * 0.5f);
  EXPECT_NEAR(glm::distance(target.Position(), runWay->GetPointAt(runWay->Length() * 0.5f).Position), 0.0f, 1.0f)
      << "half way after half the lap's time at 8 units a second";
  // The second half of the lap plus 0.3 seconds for the fade-out, which lands inside the
  // one-second wait under cover.
  shell.RunSeconds(runWay->Length() / 8.0f * 0.5f + 0.3);
  EXPECT_TRUE(ScreenFader::IsFolded()) << "covered at the end of the track";
  EXPECT_NEAR(glm::distance(target.Position(), runWay->GetPointAt(0.0f).Position), 0.0f, 0.01f);
  shell.RunSeconds(1.3);
  EXPECT_TRUE(ScreenFader::IsUnfold()) << "clear again after a second";
  EXPECT_TRUE(Controller().IsDemoRunning());
}

TEST_F(TitleSceneTest, ATapWhileCoveredBetweenLapsLoadsTheGameAtOnceAndLaterTapsDoNothing) {
  // First fade-in, one whole lap, then 0.4 seconds that end in the covered wait between laps.
  shell.RunSeconds(0.3 + Controller().RunWay()->Length() / 8.0f + 0.4);
  ASSERT_TRUE(ScreenFader::IsFolded());
  TapToStart();
  // A marker: a second StartGame would set the stage back to 1.
  GameScene::GlobalVar::StageNo = 4;
  TapToStart();
  EXPECT_EQ(GameScene::GlobalVar::StageNo, 4) << "the second tap reaches a disabled tap area";
  // The screen was covered already, so the fade-out has nothing left to do and the load follows
  // almost at once.
  EXPECT_LE(FramesToGameScene(), 1);
}

// The sign's alpha, a frame apart, from its first frame below full: it fades out over 17
// frames, is clear for 34, comes back over 17 and stays full until its cycle of 360 / 3.5
// frames brings it down again, 103 frames after the first time (the cycle is not a whole
// number of frames, so the second dip starts a little lower).
TEST_F(TitleSceneTest, TheSignPulsesFullClearAndFullAgainEveryCycle) {
  const Engine::Text& sign = *ShellScene::Find("Title Canvas/Tap To Start").GetComponent<Engine::Text>();
  std::vector<float> alpha;
  // 240 frames hold more than two cycles of about 103 frames. A first dip before frame 40 leaves
  // at least 200 samples from there, well past the last one read, 103.
  for (int frame = 0; frame < 240; ++frame) {
    shell.runtime.RunFrames(1);
    alpha.push_back(sign.Color().a);
  }
  const auto dip = std::find_if(alpha.begin(), alpha.end(), [](float a) { return a < 1.0f; });
  ASSERT_LT(dip - alpha.begin(), 40) << "the sign pulses from the first frames";
  ASSERT_GT(alpha.end() - dip, 140);
  const auto at = [&](int frames) { return *(dip + frames); };
  EXPECT_NEAR(at(0), 0.95399f, 1e-4f);
  EXPECT_NEAR(at(1), 0.89875f, 1e-4f);
  EXPECT_NEAR(at(16), 0.01519f, 1e-4f);
  for (int frames = 17; frames < 51; ++frames) EXPECT_EQ(at(frames), 0.0f) << frames;
  EXPECT_NEAR(at(51), 0.02284f, 1e-4f);
  EXPECT_NEAR(at(67), 0.96175f, 1e-4f);
  for (int frames = 68; frames < 102; ++frames) EXPECT_EQ(at(frames), 1.0f) << frames;
  EXPECT_NEAR(at(102), 1.0f, 1e-4f) << "at 60 degrees";
  // 103 frames at 3.5 degrees make 360.5, half a degree past a full cycle, hence slightly below
  // the 0.95399 of the first dip.
  EXPECT_NEAR(at(103), 0.94620f, 1e-4f);
}

TEST(TitleSceneFirstLaunch, TapsDoNothingUntilTheAgreementIsAccepted) {
  // A fresh data folder has no acceptance stored, so the agreement window opens and the tap area
  // stays off.
  ShellScene shell;
  shell.Load("TitleScene");
  shell.RunSeconds(0.5);
  ASSERT_TRUE(shell.runtime.Graph().FindFirst<Agreements::AgreementWindow>());
  shell.TapAt({540, 1700});
  shell.RunSeconds(0.5);
  EXPECT_EQ(shell.runtime.SceneName(), "TitleScene");
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<TitleSceneUiController>()->IsEnabled());
}

}  // namespace
}  // namespace App::TitleScene::Controllers
