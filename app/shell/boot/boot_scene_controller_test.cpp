/*
 * Checks what start-up leaves behind before a scene is loaded, that a refused attribution token
 * does not stop it, and how the boot scene runs from covered screen to title. The fader, the sound
 * manager and the attribution service are process-wide, so the tests look at shared state and not
 * at objects of their own.
 */
#include "app/shell/boot/boot_scene_controller.h"

#include <gtest/gtest.h>

#include "app/shell/shell_testing.h"
#include "engine/core/log.h"
#include "engine/platform/attribution_service.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {
namespace {

using Pavobox::UserInterfaces::ScreenFader;

TEST(Bootstrap, LeavesTheFaderFoldedAndTheSoundManagerAliveBeforeTheFirstScene) {
  Testing::ShellScene shell;
  EXPECT_TRUE(ScreenFader::Exists());
  EXPECT_TRUE(ScreenFader::IsFolded());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
  shell.Load("BootScene");
  EXPECT_TRUE(ScreenFader::Instance().Screen().Enabled());
  EXPECT_FLOAT_EQ(ScreenFader::Instance().Screen().Color().a, 1.0f) << "the first frame is fully covered";
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<Pavobase::Sounds::SoundManager>());
}

TEST(Bootstrap, ARefusedAttributionTokenIsLoggedAndStartUpGoesOn) {
  auto data = std::make_unique<Engine::Testing::TempDir>();
  // "BAD" is refused for both its length and its case: 3 upper-case letters where 12 lower-case
  // ones are needed.
  data->Write("BuildSettings.json", R"({"_contactPageAddress": "https://example.com", "_attributionAppToken": "BAD"})");
  Engine::Runtime runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, std::nullopt, true});
  // Replaces this one file and leaves the game's other assets in place, so the fader's template
  // can still be loaded.
  runtime.Assets().MapFile("BuildSettings.json", data->Path() / "BuildSettings.json");
  // A service that is already started also refuses to start, so it is reset to make the token the
  // one cause of refusal.
  Engine::AttributionService::ResetForTests();
  Engine::LogCapture log;
  Bootstrap::InitializeApplication();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "must be 12 lower-case letters"), 1);
  EXPECT_FALSE(Engine::AttributionService::IsStarted());
  EXPECT_TRUE(ScreenFader::IsFolded());
}

TEST(BootSceneController, ClearsTheBootScreenThenLoadsTheTitleUnderTheFoldedFader) {
  Testing::ShellScene shell;
  shell.Load("BootScene");
  int frames = 1;
  bool clearedOnce = false;
  // The limit of 300 frames, 5 s at 60 frames a second, turns a sequence that never ends into a
  // failure instead of a hang.
  while (shell.runtime.SceneName() == "BootScene" && frames < 300) {
    shell.runtime.RunFrames(1);
    ++frames;
    // Remembered across frames, because the fader is folded again by the time the loop ends.
    clearedOnce = clearedOnce || ScreenFader::IsUnfold();
  }
  EXPECT_TRUE(clearedOnce) << "the boot screen was shown";
  ASSERT_EQ(shell.runtime.SceneName(), BootSceneController::NextScene);
  EXPECT_TRUE(ScreenFader::IsFolded()) << "the title is loaded covered";
  // 0.2 s covered, about 0.2 s clearing, 0.8 s clear, about 0.2 s covering: about 1.4 s.
  EXPECT_NEAR(frames / 60.0, 1.4, 0.1);
}

}  // namespace
}  // namespace App::Shell
