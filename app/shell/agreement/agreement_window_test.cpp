/*
 * Runs the title scene and drives the agreement and text windows with taps, wheel turns and
 * counted frames. The fixture lets half a second pass after loading, longer than the 0.3 s fade,
 * so its tests start with a window that takes input; the fade test loads the scene itself and taps
 * at once. Results are read from the button, the hint, the row positions, the stored keys and the
 * settings file. The last tests open CommonTextWindow directly, to check scrolling, a missing file
 * and overlong text.
 */
#include "app/shell/agreement/agreement_window.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/shell/agreement/common_text_window.h"
#include "app/shell/agreement/game_data.h"
#include "app/shell/shell_testing.h"
#include "app/shell/title/title_scene_ui_controller.h"
#include "engine/core/log.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"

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
  // Dereferences the search result unchecked, so it may be called only while the window exists.
  AgreementWindow& Window() { return *shell.runtime.Graph().FindFirst<AgreementWindow>(); }
  Pavobox::UserInterfaces::PavoButton& Ok() {
    return *ShellScene::Find("Agreement/Panel/Ok Button").GetComponent<Pavobox::UserInterfaces::PavoButton>();
  }
  // The toggle sits on the row while the tap lands on its caption, so the tests also rely on a
  // caption tap reaching the toggle.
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
  // The handlers are called directly because a tap would flip the box. On a first launch both
  // flags are false, so false is no change and each handler returns before the sound and the
  // store.
  Window().OnCheckPrivacyPolicy(false);
  Window().OnCheckTermOfService(false);
  shell.runtime.RunFrames(1);
  EXPECT_EQ(ShellScene::ClicksPlaying(), 0);
  // Looks for the key and not its value, since writing a 0 would be a write too.
  EXPECT_FALSE(Engine::Store::HasKey(GameData::PrivacyPolicyConfirmation));
}

TEST_F(AgreementWindowTest, OkStoresBothConfirmationsAndOpensTheTitleOnlyAfterTheFadeOut) {
  auto& ui = *shell.runtime.Graph().FindFirst<TitleScene::Controllers::TitleSceneUiController>();
  TapRow("Terms Row");
  TapRow("Privacy Row");
  shell.Tap(ShellScene::Find("Agreement/Panel/Ok Button"));
  EXPECT_FALSE(ui.IsEnabled()) << "still fading out";
  // Both values are expected in the file during the fade already, because OnClickOkButton stores
  // and saves before it starts closing.
  EXPECT_NE(StoreFile().find("\"Confirmation.TermsOfService\": 1"), std::string::npos) << StoreFile();
  EXPECT_NE(StoreFile().find("\"Confirmation.PrivacyPolicy\": 1"), std::string::npos) << StoreFile();
  // Another 0.3 s, the whole of FadeSeconds, brings the fade to its end.
  shell.RunSeconds(0.3);
  EXPECT_TRUE(ui.IsEnabled());
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<AgreementWindow>()) << "the window removes itself";
}

TEST_F(AgreementWindowTest, TheTermsOpenAboveTheWindowAndCloseWithAClickLeavingItUnchanged) {
  // Gives the window a state that could get lost: after the document has closed, this box must
  // still be ticked and OK still disabled.
  TapRow("Privacy Row");
  shell.Tap(ShellScene::Find("Agreement/Panel/Terms Row/Read Terms"));
  auto* text = shell.runtime.Graph().FindFirst<CommonTextWindow>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Title(), "Terms of Service") << "the title the button that opens it reads";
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

TEST_F(AgreementWindowTest, TheDisabledOkIsPlainlyGreyAndTheHintAsksForBothBoxes) {
  // What is seen is the image's own colour times its tint, so the check holds whichever of the two
  // the button changes.
  const auto shown = [this] {
    const Engine::Image& image = *Ok().GetComponent<Engine::Image>();
    return image.Color() * image.Tint();
  };
  const Engine::Text& hint = *ShellScene::Find("Agreement/Panel/Hint").GetComponent<Engine::Text>();
  EXPECT_EQ(shown(), Rgba(0.7f, 0.71f, 0.74f, 1.0f));
  EXPECT_EQ(hint.GetText(), "Tick both boxes to continue.");
  TapRow("Terms Row");
  TapRow("Privacy Row");
  shell.runtime.RunFrames(1);
  EXPECT_EQ(shown(), Rgba(0.2f, 0.72f, 0.35f, 1.0f));
  EXPECT_EQ(hint.GetText(), "");
}

// A tap on the disabled OK with some boxes ticked: the hint names what is missing in red,
// and each clear box's row shakes sideways and comes back to rest; nothing is stored.
struct DisabledOkCase {
  const char* name;
  bool terms, privacy;  // the boxes ticked before the tap
  const char* hint;
};

class AgreementDisabledOk : public AgreementWindowTest, public ::testing::WithParamInterface<DisabledOkCase> {};

TEST_P(AgreementDisabledOk, SaysWhatIsMissingAndShakesTheClearBoxes) {
  const DisabledOkCase& c = GetParam();
  if (c.terms) TapRow("Terms Row");
  if (c.privacy) TapRow("Privacy Row");
  Engine::RectNode& terms = *ShellScene::Find("Agreement/Panel/Terms Row").GetComponent<Engine::RectNode>();
  Engine::RectNode& privacy = *ShellScene::Find("Agreement/Panel/Privacy Row").GetComponent<Engine::RectNode>();
  // Pressed and released directly, so that the loop below runs the frames after the release itself
  // and samples the rows in each.
  shell.pointer.Press(ShellScene::CentreOf(Ok().Owner()));
  shell.pointer.Release(ShellScene::CentreOf(Ok().Owner()));
  float termsSwing = 0.0f, privacySwing = 0.0f;
  // The frames have to outlast the 0.45 s shake, as the rows are expected back at rest afterwards;
  // at 60 frames a second they take 0.5 s.
  for (int frame = 0; frame < 30; ++frame) {
    shell.runtime.RunFrames(1);
    termsSwing = std::max(termsSwing, std::abs(terms.AnchoredPosition().x));
    privacySwing = std::max(privacySwing, std::abs(privacy.AnchoredPosition().x));
  }
  const Engine::Text& hint = *ShellScene::Find("Agreement/Panel/Hint").GetComponent<Engine::Text>();
  EXPECT_EQ(hint.GetText(), c.hint);
  EXPECT_EQ(hint.Color(), Rgba(0.78f, 0.18f, 0.16f, 1.0f));
  // A shaken row swings out by up to about 26 units and a resting one not at all, so 10 tells them
  // apart. The comparison demands both that a clear box's row shakes and that a ticked one's stays
  // still.
  EXPECT_EQ(termsSwing > 10.0f, !c.terms) << termsSwing;
  EXPECT_EQ(privacySwing > 10.0f, !c.privacy) << privacySwing;
  EXPECT_EQ(terms.AnchoredPosition(), Vec2(0, 40)) << "back at rest";
  EXPECT_EQ(privacy.AnchoredPosition(), Vec2(0, -120));
  // Only the terms key can be checked in each case: ticking the privacy box stores its own key
  // before OK is tapped.
  EXPECT_FALSE(Engine::Store::HasKey(GameData::TermsOfServiceConfirmation));
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<AgreementWindow>());
}

INSTANTIATE_TEST_SUITE_P(
    AgreementWindow, AgreementDisabledOk,
    ::testing::Values(DisabledOkCase{"NoBoxTicked", false, false, "Tick both boxes above to play."},
                      DisabledOkCase{"OnlyTheTermsTicked", true, false, "Tick the Privacy Policy box to play."},
                      DisabledOkCase{"OnlyThePrivacyPolicyTicked", false, true,
                                     "Tick the Terms of Service box to play."}),
    Engine::Testing::CaseName{});

TEST(AgreementWindowFade, ATapOnTheDisabledOkWhileTheWindowFadesInSaysNothing) {
  ShellScene shell;
  shell.Load("TitleScene");
  Engine::SceneObject& ok = ShellScene::Find("Agreement/Panel/Ok Button");
  ASSERT_FALSE(Engine::CanvasGroup::AllowsInteraction(ok)) << "still fading in";
  // OnTapDisabledOk returns early because the canvas group does not allow interaction yet, so the
  // hint keeps the text that Initialize gave it.
  shell.Tap(ok);
  EXPECT_EQ(ShellScene::Find("Agreement/Panel/Hint").GetComponent<Engine::Text>()->GetText(),
            "Tick both boxes to continue.");
}

TEST(AgreementWindowStart, ASecondStartAfterOkShowsNoWindowAndTheTapAreaIsLive) {
  auto data = std::make_unique<Engine::Testing::TempDir>();
  // Written before the scene loads, so it acts as the file of an earlier run. The 5 checks that a
  // confirmation need not be exactly 1.
  data->Write("settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 5}})");
  ShellScene shell(std::move(data));
  shell.Load("TitleScene");
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<AgreementWindow>());
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<TitleScene::Controllers::TitleSceneUiController>()->IsEnabled());
}

TEST(CommonTextWindowWheel, TheMouseWheelOverTheTextScrollsItAndBack) {
  ShellScene shell;
  shell.Load("TitleScene");
  CommonTextWindow::Create("Terms of Service", TermsOfServiceInfo::TextAsset,
                           &ShellScene::Find("Title Canvas/Windows").GetNode());
  shell.RunSeconds(0.4);
  const Engine::RectNode& content =
      *ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::RectNode>();
  // Only differences from this starting edge are compared, so the test does not depend on where
  // the panel lies on the screen.
  const float top = content.ScreenRect().Max.y;
  const auto turn = [&](float notches) {
    // The release carries a position, which puts the pointer over the viewport before the wheel
    // turns.
    shell.pointer.Release(ShellScene::CentreOf(ShellScene::Find("CommonTextWindow/Panel/Viewport")));
    shell.pointer.TurnWheel(notches);
    shell.runtime.RunFrames(1);
  };
  turn(-3);  // three notches toward the player: the text moves up by 3 x 120 canvas units
  EXPECT_NEAR(content.ScreenRect().Max.y - top, 360.0f, 1e-2f);
  // Five notches back are 600 units against the 360 scrolled, so the other 240 must be swallowed
  // at the start of the text.
  turn(5);
  EXPECT_NEAR(content.ScreenRect().Max.y - top, 0.0f, 1e-2f) << "held at the text's start";
}

TEST(CommonTextWindowMissingText, OpensWithAnEmptyTextAndLogsThePath) {
  ShellScene shell;
  shell.Load("TitleScene");
  // Capturing begins after the scene has loaded, so messages from loading are not counted.
  Engine::LogCapture log;
  auto& window =
      CommonTextWindow::Create("Nothing", "Text/missing_document", &ShellScene::Find("Title Canvas/Windows").GetNode());
  EXPECT_EQ(window.Title(), "Nothing");
  EXPECT_EQ(ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::Text>()->GetText(), "");
  // The caller gives the path without an extension; the message is expected to name it with .txt.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Text/missing_document.txt"), 1);
}

// A text asset longer than the window shows is cut at a character's boundary after
// MaxCharacters characters, and the warning names the file.
struct LongTextCase {
  const char* name;
  std::string piece;  // one character, repeated
  std::size_t count;
  // Stated apart from count because a piece may hold several characters: 1048576 pieces of 8 make
  // 8388608.
  std::size_t characters;  // of the whole text
  // Counted in bytes, unlike the limit: 50000 characters of two bytes each are 100000 bytes.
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
  // Makes the asset path given to Create below lead to the temporary file.
  shell.runtime.Assets().MapFile("Text/long.txt", shell.data->Path() / "long.txt");
  Engine::LogCapture log;
  CommonTextWindow::Create("Long", "Text/long", &ShellScene::Find("Title Canvas/Windows").GetNode());
  const std::string& shown =
      ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::Text>()->GetText();
  EXPECT_EQ(shown.size(), c.shownBytes);
  // The text shown must be an unchanged prefix of the whole. With the size checked above, this
  // proves that no character is split: 50000 characters of four bytes end exactly at byte 200000.
  EXPECT_EQ(shown, text.substr(0, c.shownBytes));
  const std::string warning = (shell.data->Path() / "long.txt").string() + ": " + std::to_string(c.characters) +
                              " characters; the text window \"Long\" shows the first 50000";
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, warning), c.warned ? 1 : 0);
  // Goes on running with the long text in place, so that the frames after the opening are covered
  // too.
  shell.RunSeconds(0.5);
}

// AtTheLimit and OnePast show the same 50000 bytes and differ only in the warning. In
// EightMegabytes the newlines count as characters too, so the cut comes after 6250 whole pieces of
// 8.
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
