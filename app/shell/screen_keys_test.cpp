// The desktop keys of each screen, headless over the shipped scenes: Escape closes the
// settings and the text windows (the topmost first) as a tap outside or on Close does, and on
// the clear screen goes back to the title; Enter starts the game from the title, goes on from
// the clear screen, and does nothing while a window covers the title.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/values/global_var.h"
#include "app/shell/agreement/common_text_window.h"
#include "app/shell/settings/setting_controller.h"
#include "app/shell/shell_testing.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/testing/case_name.h"

namespace App::Shell {
namespace {

using GameScene::Controllers::GameSceneController;
using Testing::ShellScene;

// The title shows no agreement window over itself when this folder is used, so taps and keys reach
// it directly. ShellScene takes ownership of the returned folder, so each test gets a fresh one.
std::unique_ptr<Engine::Testing::TempDir> Accepted() {
  auto data = std::make_unique<Engine::Testing::TempDir>();
  data->Write("settings.json",
              R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1, "Tutorial": 1}})");
  return data;
}

// The 0.3 s outlast the window's 0.2 s fade-in, so the key that follows meets a fully opened
// window.
void OpenSettings(ShellScene& shell) {
  shell.Tap(ShellScene::Find("Title Canvas/Setting Button"));
  shell.RunSeconds(0.3);
}

// Leaves two windows stacked, the settings below and the terms above, which is what the
// topmost-first case needs.
void OpenTerms(ShellScene& shell) {
  OpenSettings(shell);
  shell.Tap(ShellScene::Find("SettingScreen/Panel/Terms Button"));
  shell.RunSeconds(0.4);
}

// Play on stage 2 until its clear screen takes input.
void ReachClearScreen(ShellScene& shell) {
  // Set before the load. Stage 2 also keeps the outcomes apart: a start from the title gives 1,
  // staying put gives 2 and going on gives 3.
  GameScene::GlobalVar::StageNo = 2;
  shell.Load("GameScene");
  shell.RunSeconds(0.5);
  shell.TapAt({540, 700});
  shell.RunSeconds(0.1);
  auto& controller = *Engine::World::FindFirst<GameSceneController>();
  // Forces the clear state directly, so the stage need not be played to its end.
  controller.ChangeState(std::make_unique<GameScene::Controllers::States::ClearState>(controller));
  shell.RunSeconds(1.2);
  // A fatal assertion returns from this helper alone and needs it to return void; the test body
  // that called it carries on.
  ASSERT_TRUE(controller.Ui().NextButton().IsInteractable());
}

// Looks the component up by type in the current world. A window that is still fading out counts as
// showing, so a check for its absence has to wait longer than the fade.
template <typename T>
bool Showing() {
  return Engine::World::FindFirst<T>() != nullptr;
}

// One row of the table: the state to start from, the key to press and what must hold afterwards.
// For the game scene, before also has to load the scene itself.
struct KeyCase {
  const char* name;
  bool accepted;      // both documents accepted before
  const char* scene;  // the scene played
  std::function<void(ShellScene&)> before;
  Engine::Key key;
  double wait;  // seconds after the key
  std::function<void(ShellScene&)> check;
};

class ScreenKeys : public testing::TestWithParam<KeyCase> {
 protected:
  // The stage and score are globals that outlive the scene, so they are put back to 0 here for the
  // next test. The ShellScene is a local of the test body and is already gone by then.
  ~ScreenKeys() override {
    GameScene::GlobalVar::StageNo = 0;
    GameScene::GlobalVar::Score = 0;
  }
};

TEST_P(ScreenKeys, AnswerAsATapOnTheScreenWould) {
  const KeyCase& c = GetParam();
  // An empty folder stands for a first start, where the agreement covers the title.
  ShellScene shell(c.accepted ? Accepted() : std::make_unique<Engine::Testing::TempDir>());
  // The game scene is left to ReachClearScreen, because the stage number must be set before that
  // scene loads.
  if (std::string(c.scene) != "GameScene") {
    shell.Load(c.scene);
    shell.RunSeconds(0.5);
  }
  c.before(shell);
  shell.pointer.PressKeys(Engine::KeyBit(c.key));
  shell.RunSeconds(c.wait);
  c.check(shell);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ScreenKeys,
    testing::Values(
        KeyCase{"EscapeClosesTheSettings", true, "TitleScene", OpenSettings, Engine::Key::Escape, 0.5,
                [](ShellScene&) {
                  EXPECT_FALSE(Showing<Settings::SettingController>());
                  EXPECT_EQ(ShellScene::ClicksPlaying(), 0) << "its click is over";
                }},
        KeyCase{"EscapeClosesTheTextWindowAboveTheSettingsFirst", true, "TitleScene", OpenTerms, Engine::Key::Escape,
                0.5,
                [](ShellScene& shell) {
                  EXPECT_FALSE(Showing<Agreements::CommonTextWindow>());
                  EXPECT_TRUE(Showing<Settings::SettingController>());
                  // The first Escape took away just the text window; it needs a second press to
                  // close the settings underneath.
                  shell.pointer.PressKeys(Engine::KeyBit(Engine::Key::Escape));
                  shell.RunSeconds(0.5);
                  EXPECT_FALSE(Showing<Settings::SettingController>());
                }},
        KeyCase{"EnterOnTheTitleStartsTheGame", true, "TitleScene", [](ShellScene&) {}, Engine::Key::Enter, 0.6,
                [](ShellScene& shell) {
                  EXPECT_EQ(shell.runtime.SceneName(), "GameScene");
                  // The stage number goes from the 0 the fixture leaves behind to 1, which shows
                  // that a game was begun and not merely a scene switched.
                  EXPECT_EQ(GameScene::GlobalVar::StageNo, 1);
                }},
        KeyCase{"EnterWhileTheAgreementShowsDoesNothing", false, "TitleScene", [](ShellScene&) {}, Engine::Key::Enter,
                0.6, [](ShellScene& shell) { EXPECT_EQ(shell.runtime.SceneName(), "TitleScene"); }},
        KeyCase{"EnterUnderTheSettingsDoesNothing", true, "TitleScene", OpenSettings, Engine::Key::Enter, 0.6,
                [](ShellScene& shell) {
                  // Enter must neither start the game behind the window nor close the window.
                  EXPECT_EQ(shell.runtime.SceneName(), "TitleScene");
                  EXPECT_TRUE(Showing<Settings::SettingController>());
                }},
        KeyCase{"EscapeOnTheClearScreenGoesToTheTitle", true, "GameScene", ReachClearScreen, Engine::Key::Escape, 0.6,
                [](ShellScene& shell) {
                  EXPECT_EQ(shell.runtime.SceneName(), "TitleScene");
                  EXPECT_EQ(GameScene::GlobalVar::StageNo, 2) << "the stage is left as it was";
                }},
        KeyCase{"EnterOnTheClearScreenPlaysTheNextStage", true, "GameScene", ReachClearScreen, Engine::Key::Enter, 0.6,
                [](ShellScene& shell) {
                  EXPECT_EQ(shell.runtime.SceneName(), "GameScene");
                  // The scene is called GameScene before and after the key, so the step from 2 to
                  // 3 is the real proof that the next stage was entered.
                  EXPECT_EQ(GameScene::GlobalVar::StageNo, 3);
                }}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::Shell
