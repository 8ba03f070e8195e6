#include "app/shell/agreement/agreement_window.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/shell/agreement/common_text_window.h"
#include "app/shell/agreement/game_data.h"
#include "app/shell/shell_testing.h"
#include "app/shell/title/title_scene_ui_controller.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"

namespace App::Agreements {
namespace {

using Shell::Testing::ShellScene;

// The title of a first launch, with the agreement window faded in.
class AgreementWindowTest : public ::testing::Test {
 protected:
  AgreementWindowTest() {
    shell.Load("TitleScene");
    shell.RunSeconds(0.5);
  }
  AgreementWindow& Window() { return *shell.runtime.Graph().FindFirst<AgreementWindow>(); }
  Pavobox::UserInterfaces::PavoButton& Ok() {
    return *ShellScene::Find("Agreement/Panel/Ok Button").GetComponent<Pavobox::UserInterfaces::PavoButton>();
  }
  void TapRow(const char* row) { shell.Tap(ShellScene::Find(std::string("Agreement/Panel/") + row + "/Caption")); }
  std::string StoreFile() const {
    // The game saves in the background: what it handed over is on disk once flushed.
    EXPECT_TRUE(Engine::Runtime::Current().Prefs().Flush());
    std::ifstream in(shell.data->Path() / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ShellScene shell;
};

TEST_F(AgreementWindowTest, OkIsUsableOnlyWhileBothBoxesAreTicked) {
  ASSERT_TRUE(shell.runtime.Graph().FindFirst<AgreementWindow>());
  EXPECT_FALSE(Ok().Interactable());
  TapRow("Terms Row");
  EXPECT_FALSE(Ok().Interactable());
  TapRow("Privacy Row");
  EXPECT_TRUE(Ok().Interactable());
  TapRow("Terms Row");
  EXPECT_FALSE(Ok().Interactable());
  EXPECT_FALSE(GameData::IsConfirmedTermsOfService()) << "the terms box is stored only by OK";
  EXPECT_TRUE(GameData::IsConfirmedPrivacyPolicy()) << "the privacy box is stored at every change";
}

TEST_F(AgreementWindowTest, SettingABoxToItsOwnValuePlaysNothingAndStoresNothing) {
  shell.RunSeconds(0.2);
  Window().OnCheckPrivacyPolicy(false);
  Window().OnCheckTermOfService(false);
  shell.runtime.RunFrames(1);
  EXPECT_EQ(ShellScene::ClicksPlaying(), 0);
  EXPECT_FALSE(Engine::Store::HasKey(GameData::PrivacyPolicyConfirmation));
}

TEST_F(AgreementWindowTest, OkStoresBothConfirmationsAndOpensTheTitleOnlyAfterTheFadeOut) {
  auto& ui = *shell.runtime.Graph().FindFirst<TitleScene::Controllers::TitleSceneUiController>();
  TapRow("Terms Row");
  TapRow("Privacy Row");
  shell.Tap(ShellScene::Find("Agreement/Panel/Ok Button"));
  EXPECT_FALSE(ui.IsEnabled()) << "still fading out";
  EXPECT_NE(StoreFile().find("\"Confirmation.TermsOfService\": 1"), std::string::npos) << StoreFile();
  EXPECT_NE(StoreFile().find("\"Confirmation.PrivacyPolicy\": 1"), std::string::npos) << StoreFile();
  shell.RunSeconds(0.3);
  EXPECT_TRUE(ui.IsEnabled());
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<AgreementWindow>()) << "the window removes itself";
}

TEST_F(AgreementWindowTest, TheTermsOpenAboveTheWindowAndCloseWithAClickLeavingItUnchanged) {
  TapRow("Privacy Row");
  shell.Tap(ShellScene::Find("Agreement/Panel/Terms Row/Read Terms"));
  auto* text = shell.runtime.Graph().FindFirst<CommonTextWindow>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Title(), "Agreement");
  EXPECT_EQ(ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::Text>()->GetText(),
            *shell.runtime.Assets().Text(TermsOfServiceInfo::TextAsset));
  shell.RunSeconds(0.4);
  shell.Tap(ShellScene::Find("CommonTextWindow/Panel/Close"));
  EXPECT_EQ(ShellScene::ClicksPlaying(), 1);
  shell.RunSeconds(0.3);
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<CommonTextWindow>());
  ASSERT_TRUE(shell.runtime.Graph().FindFirst<AgreementWindow>());
  EXPECT_TRUE(Ok().Interactable() == false);
  EXPECT_TRUE(ShellScene::Find("Agreement/Panel/Privacy Row").GetComponent<Engine::Toggle>()->IsOn());
}

TEST(AgreementWindowStart, ASecondStartAfterOkShowsNoWindowAndTheTapAreaIsLive) {
  auto data = std::make_unique<Engine::Testing::TempDir>();
  data->Write("settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 5}})");
  ShellScene shell(std::move(data));
  shell.Load("TitleScene");
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<AgreementWindow>());
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<TitleScene::Controllers::TitleSceneUiController>()->IsEnabled());
}

TEST(CommonTextWindowMissingText, OpensWithAnEmptyTextAndLogsThePath) {
  ShellScene shell;
  shell.Load("TitleScene");
  Engine::LogCapture log;
  auto& window =
      CommonTextWindow::Create("Nothing", "Text/missing_document", &ShellScene::Find("Title Canvas/Windows").GetNode());
  EXPECT_EQ(window.Title(), "Nothing");
  EXPECT_EQ(ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::Text>()->GetText(), "");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Text/missing_document.txt"), 1);
}

// A text asset longer than the window shows is cut at a character's boundary after
// MaxCharacters characters, and the warning names the file.
struct LongTextCase {
  const char* name;
  std::string piece;  // one character, repeated
  std::size_t count;
  std::size_t characters;  // of the whole text
  std::size_t shownBytes;
  bool warned;
};

class CommonTextWindowLongText : public testing::TestWithParam<LongTextCase> {};

TEST_P(CommonTextWindowLongText, ShowsAtMostMaxCharacters) {
  const LongTextCase& c = GetParam();
  ShellScene shell;
  shell.Load("TitleScene");
  std::string text;
  for (std::size_t i = 0; i < c.count; ++i) text += c.piece;
  shell.data->Write("long.txt", text);
  shell.runtime.Assets().MapFile("Text/long.txt", shell.data->Path() / "long.txt");
  Engine::LogCapture log;
  CommonTextWindow::Create("Long", "Text/long", &ShellScene::Find("Title Canvas/Windows").GetNode());
  const std::string& shown =
      ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::Text>()->GetText();
  EXPECT_EQ(shown.size(), c.shownBytes);
  EXPECT_EQ(shown, text.substr(0, c.shownBytes));
  const std::string warning = (shell.data->Path() / "long.txt").string() + ": " + std::to_string(c.characters) +
                              " characters; the text window \"Long\" shows the first 50000";
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, warning), c.warned ? 1 : 0);
  shell.RunSeconds(0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, CommonTextWindowLongText,
    testing::Values(LongTextCase{"AtTheLimit", "a", 50'000, 50'000, 50'000, false},
                    LongTextCase{"OnePast", "a", 50'001, 50'001, 50'000, true},
                    LongTextCase{"TwoByteCharacters", "\xC3\xA9", 50'001, 50'001, 100'000, true},
                    LongTextCase{"FourByteCharacters", "\xF0\x9F\x98\x80", 60'000, 60'000, 200'000, true},
                    LongTextCase{"EightMegabytes", "abcdefg\n", 1'048'576, 8'388'608, 50'000, true}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::Agreements
