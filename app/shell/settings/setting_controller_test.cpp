/*
 * Drives the settings window inside the loaded title scene and checks what the player sees, what
 * is stored and what is heard. The fixture starts from a data folder with both documents accepted
 * and a chosen mute value, then swaps the URL launcher for one that records each request and
 * leaves the answer to the test. Tests open the window with a tap on the title's button, then use
 * taps or call the handlers directly. Stored values are read back from settings.json after a
 * flush. The last test builds its own scene because it needs a different contact address.
 */
#include "app/shell/settings/setting_controller.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/game/values/vibration_preference.h"
#include "app/shell/agreement/common_text_window.h"
#include "app/shell/boot/build_settings.h"
#include "app/shell/shell_testing.h"
#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibration.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"

namespace App::Settings {
namespace {

using Shell::Testing::ShellScene;

// The settings window opened from the title of a second launch.
class SettingControllerTest : public ::testing::Test {
 protected:
  // The mute text is pasted into the JSON as a number, so it must be "0" or "1". The launcher is
  // replaced before any test can press the contact button, so no browser is started.
  explicit SettingControllerTest(const char* mute = "0") : shell(Stored(mute)) {
    shell.Load("TitleScene");
    shell.RunSeconds(0.3);
    _previousOpener = Engine::UrlOpener::SetLauncher(
        [this](const std::string& address, std::shared_ptr<Engine::UrlOpener::Opening> opening) {
          // Both lists grow together: opened[i] is the address asked for by openings[i].
          opened.push_back(address);
          openings.push_back(std::move(opening));
        });
  }
  // The launcher is shared by the whole process and the recording one captures this fixture, so it
  // must not stay installed after the fixture is gone.
  ~SettingControllerTest() override { Engine::UrlOpener::SetLauncher(std::move(_previousOpener)); }

  // Static because the constructor calls it while initialising shell, before the members exist.
  static std::unique_ptr<Engine::Testing::TempDir> Stored(const char* mute) {
    auto data = std::make_unique<Engine::Testing::TempDir>();
    data->Write(
        "settings.json",
        std::string(
            R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1, "MasterVolume.Mute": )") +
            mute + "}}");
    return data;
  }
  // Waits 0.3 s, longer than the 0.2 s fade-in. The reference holds until the window is closed and
  // removed.
  SettingController& Open() {
    shell.Tap(ShellScene::Find("Title Canvas/Setting Button"));
    shell.RunSeconds(0.3);
    return *shell.runtime.Graph().FindFirst<SettingController>();
  }
  // Takes the path below the panel: "Sound Row/Sound Switch" finds "SettingScreen/Panel/Sound
  // Row/Sound Switch".
  Engine::Slider& Switch(const char* row) {
    return *ShellScene::Find(std::string("SettingScreen/Panel/") + row).GetComponent<Engine::Slider>();
  }
  // Returns the whole file as text, or an empty string when there is none. Callers search it for
  // pieces like "MasterVolume.Mute": 1, so they depend on the space the store writes after the
  // colon.
  std::string StoreFile() const {
    // The game saves in the background: what it handed over is on disk once flushed.
    EXPECT_TRUE(Engine::Runtime::Current().Prefs().Flush());
    std::ifstream in(shell.data->Path() / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The volume of the channel playing the click, or -1 when none plays it.
  static float ClickVolume() {
    // The result 0 means that a click is playing silently, which differs from -1, no click at all.
    for (const auto& channel : Pavobase::Sounds::SoundManager::Instance().GetChannels()) {
      if (channel->IsPlaying() && channel->EntityId() == std::string("DM-CGS-01")) return channel->Volume();
    }
    return -1.0f;
  }

  ShellScene shell;
  std::vector<std::string> opened;
  // Kept so that a test can decide when, and with what result, the browser's helper answers.
  std::vector<std::shared_ptr<Engine::UrlOpener::Opening>> openings;  // finished by the test

 private:
  Engine::UrlOpener::Launcher _previousOpener;
};

TEST_F(SettingControllerTest, SwitchingSoundOffStoresTheMuteAndItsClickIsSilentSwitchingOnIsHeard) {
  SettingController& settings = Open();
  shell.RunSeconds(0.2);
  settings.OnSoundSettingChanged(0.0f);
  shell.runtime.RunFrames(1);
  EXPECT_NE(StoreFile().find("\"MasterVolume.Mute\": 1"), std::string::npos) << StoreFile();
  // Exactly 0 and not -1: the click was started, but the mute set just before it silenced it.
  EXPECT_EQ(ClickVolume(), 0.0f);
  shell.RunSeconds(0.2);
  settings.OnSoundSettingChanged(1.0f);
  shell.runtime.RunFrames(1);
  EXPECT_NE(StoreFile().find("\"MasterVolume.Mute\": 0"), std::string::npos) << StoreFile();
  EXPECT_GT(ClickVolume(), 0.0f);
}

// Shows that a tap toggles the switch and does not set it from the place touched.
TEST_F(SettingControllerTest, TappingTheSoundSwitchsMiddleOrItsKnobTurnsTheSoundOffAndOn) {
  Open();
  shell.RunSeconds(0.2);
  Engine::Slider& sound = Switch("Sound Row/Sound Switch");
  const Engine::SceneObject& knob = ShellScene::Find("SettingScreen/Panel/Sound Row/Sound Switch/Handle");
  const auto muted = [] { return Pavobase::Sounds::SoundManager::Instance().MasterVolume->Mute; };
  // The switch spans x 700 to 940 on the 1080 x 1920 screen, 1250 up: its middle is 820, its
  // knob's middle 890 when on and 750 when off.
  EXPECT_EQ(ShellScene::CentreOf(sound.Owner()), Vec2(820, 1250));
  EXPECT_EQ(ShellScene::CentreOf(knob), Vec2(890, 1250));
  // The same point is tapped twice. The first tap turns the sound off and moves the knob from 890
  // to 750; the second turns it on again.
  shell.TapAt({820, 1250});
  EXPECT_TRUE(muted());
  EXPECT_EQ(ShellScene::CentreOf(knob), Vec2(750, 1250));
  shell.TapAt({820, 1250});
  EXPECT_FALSE(muted());
  // The knob now rests at 890, the on end. A switch that followed the finger would stay on here;
  // this one goes off, to exactly 0.
  shell.TapAt({890, 1250});
  EXPECT_TRUE(muted());
  EXPECT_EQ(sound.Value(), 0.0f);
  // The other way round: the knob rests at 750, the off end, and a tap on it turns the sound on.
  shell.TapAt({750, 1250});
  EXPECT_FALSE(muted());
  EXPECT_NE(StoreFile().find("\"MasterVolume.Mute\": 0"), std::string::npos) << StoreFile();
}

// The handler is called directly with 0.5; being below 1, it mutes.
TEST_F(SettingControllerTest, ASwitchValueBetweenZeroAndOneCountsAsOff) {
  Open().OnSoundSettingChanged(0.5f);
  EXPECT_TRUE(Pavobase::Sounds::SoundManager::Instance().MasterVolume->Mute);
}

TEST_F(SettingControllerTest, WithoutAVibrationMotorTheVibrationRowIsHidden) {
  Open();
  EXPECT_FALSE(ShellScene::Find("SettingScreen/Panel/Vibration Row").ActiveSelf());
}

TEST_F(SettingControllerTest, WithAVibrationMotorTheRowShowsAndItsSwitchIsKept) {
  // Installed before the window opens, because Awake asks for a motor once and sets the row's
  // visibility from the answer. The vibrate function does nothing.
  Engine::Vibration::ScopedDevice motor({[] { return true; }, [](int) {}});
  SettingController& settings = Open();
  EXPECT_TRUE(ShellScene::Find("SettingScreen/Panel/Vibration Row").ActiveSelf());
  // The stored settings hold no vibration entry, so this is the default.
  EXPECT_EQ(Switch("Vibration Row/Vibration Switch").Value(), 1.0f) << "on until the player turns it off";
  settings.OnVibrationSettingChanged(0.0f);
  EXPECT_NE(StoreFile().find("\"Settings.Vibration\": 0"), std::string::npos) << StoreFile();
  EXPECT_FALSE(GameScene::VibrationPreference::IsOn());
  settings.OnVibrationSettingChanged(1.0f);
  EXPECT_TRUE(GameScene::VibrationPreference::IsOn());
}

TEST_F(SettingControllerTest, ATapOutsideClicksFadesOutAndRemovesTheWindowButATapOnThePanelDoesNot) {
  Open();
  shell.Tap(ShellScene::Find("SettingScreen/Panel/Heading"));
  // Longer than the 0.2 s closing fade, so a window closed by mistake would be gone by the check.
  shell.RunSeconds(0.3);
  ASSERT_TRUE(shell.runtime.Graph().FindFirst<SettingController>());
  // With y counted upwards, this point lies near the bottom edge of the screen, outside the panel.
  shell.TapAt({540, 80});
  EXPECT_EQ(ShellScene::ClicksPlaying(), 1);
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<SettingController>()) << "still fading out";
  // As long as FadeSeconds, after which the window must have been removed.
  shell.RunSeconds(0.2);
  EXPECT_FALSE(shell.runtime.Graph().FindFirst<SettingController>());
}

TEST_F(SettingControllerTest, TheContactButtonOpensTheContactPage) {
  Open();
  shell.Tap(ShellScene::Find("SettingScreen/Panel/Contact Button"));
  // Comparing the whole list also proves that one tap asks for one opening.
  EXPECT_EQ(opened, std::vector<std::string>{Shell::BuildSettings::Read().ContactPageAddress});
}

// A document button of the settings, and the window it opens: its title and the first line
// of its text.
struct DocumentCase {
  // The name labels the case, button is the object's name under the panel, and the other two are
  // the texts expected in the opened window.
  const char* name;
  const char* button;
  const char* title;
  const char* firstLine;
};

// Adds the parameter through WithParamInterface, since the base is already a test fixture and
// TestWithParam would bring in a second testing::Test.
class DocumentButton : public SettingControllerTest, public testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentButton, OpensItsDocumentOverTheSettings) {
  Open();
  shell.Tap(ShellScene::Find(std::string("SettingScreen/Panel/") + GetParam().button));
  const auto* window = shell.runtime.Graph().FindFirst<Agreements::CommonTextWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Title(), GetParam().title);
  const std::string text =
      ShellScene::Find("CommonTextWindow/Panel/Viewport/Content").GetComponent<Engine::Text>()->GetText();
  // Compares up to the first line break; a text without one would be compared whole.
  EXPECT_EQ(text.substr(0, text.find('\n')), GetParam().firstLine);
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<SettingController>()) << "the settings stay open underneath";
}

INSTANTIATE_TEST_SUITE_P(Settings, DocumentButton,
                         testing::Values(DocumentCase{"Privacy", "Privacy Button", "Privacy Policy",
                                                      "<b>Squad Run \u2014 Privacy Policy</b>"},
                                         DocumentCase{"Terms", "Terms Button", "Terms of Service",
                                                      "<b>Squad Run \u2014 Terms of Service</b>"}),
                         Engine::Testing::CaseName{});

// The browser's helper answers later: when it found no browser, the panel says so with the
// address, and the window stays; a later press that opens hides the line again.
TEST_F(SettingControllerTest, WhenNoBrowserCouldOpenTheContactPageThePanelSaysSo) {
  Open();
  Engine::SceneObject& notice = ShellScene::Find("SettingScreen/Panel/Notice");
  EXPECT_FALSE(notice.ActiveSelf());
  // The first press stays unanswered for half a second, so Update finds it still opening and
  // leaves the notice hidden.
  shell.Tap(ShellScene::Find("SettingScreen/Panel/Contact Button"));
  ASSERT_EQ(openings.size(), 1u);
  shell.RunSeconds(0.5);
  EXPECT_FALSE(notice.ActiveSelf()) << "nothing to say while the helper has not answered";
  openings[0]->Finish(false);
  // Finish changes the handle's state; the line appears once Update has polled it, which takes one
  // frame.
  shell.runtime.RunFrames(1);
  ASSERT_TRUE(notice.ActiveSelf());
  const std::string address = Shell::BuildSettings::Read().ContactPageAddress;
  EXPECT_EQ(notice.GetComponent<Engine::Text>()->GetText(), "No web browser could open " + address);
  EXPECT_TRUE(shell.runtime.Graph().FindFirst<SettingController>()) << "the settings stay open";

  shell.RunSeconds(0.5);  // the button's limiter
  shell.Tap(ShellScene::Find("SettingScreen/Panel/Contact Button"));
  ASSERT_EQ(openings.size(), 2u);
  // Hidden by the press itself, before the second answer arrives.
  EXPECT_FALSE(notice.ActiveSelf());
  // A success lets Update drop the handle without showing the line.
  openings[1]->Finish(true);
  shell.runtime.RunFrames(1);
  EXPECT_FALSE(notice.ActiveSelf());
}

// The same fixture, but started with the mute already stored as 1.
class MutedSettingControllerTest : public SettingControllerTest {
 protected:
  MutedSettingControllerTest() : SettingControllerTest("1") {}
};

TEST_F(MutedSettingControllerTest, OpensWithTheSoundSwitchOffAndWritesNothingWhileOpening) {
  // Read once the title has loaded, so a difference later can come just from opening the window.
  // Filling the switches must not notify their listeners, or they would store values.
  const std::string before = StoreFile();
  Open();
  EXPECT_EQ(Switch("Sound Row/Sound Switch").Value(), 0.0f);
  EXPECT_EQ(StoreFile(), before);
}

TEST(SettingControllerContact, AnAddressThatIsNotAWebPageIsRefusedAndTheWindowStays) {
  auto data = std::make_unique<Engine::Testing::TempDir>();
  data->Write("settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})");
  // Replaces the contact address with a file address, which the opener must refuse before it
  // reaches the launcher.
  data->Write("BuildSettings.json",
              R"({"_contactPageAddress": "file:///etc/passwd", "_attributionAppToken": "squadrunmain"})");
  ShellScene shell(std::move(data));
  int launched = 0;
  auto previous = Engine::UrlOpener::SetLauncher(
      [&](const std::string&, std::shared_ptr<Engine::UrlOpener::Opening>) { ++launched; });
  shell.Load("TitleScene");
  // Created directly under the title's window node, with no close callback.
  auto& settings = SettingController::Create(nullptr, &ShellScene::Find("Title Canvas/Windows").GetNode());
  Engine::LogCapture log;
  settings.OpenContactUrl(
      *ShellScene::Find("SettingScreen/Panel/Contact Button").GetComponent<Pavobox::UserInterfaces::PavoButton>());
  EXPECT_EQ(launched, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "only http and https addresses are opened"), 1);
  // The counting launcher refers to a local variable, so the previous one is put back before the
  // test ends.
  Engine::UrlOpener::SetLauncher(std::move(previous));
}

}  // namespace
}  // namespace App::Settings
