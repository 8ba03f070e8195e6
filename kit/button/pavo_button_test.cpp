/*
 * Checks the button's click limiter, long press, label lookup, sounds and template fields in a
 * scene that advances frame by frame. Time is counted in frames at 60 per second, so the limits
 * can be hit to the exact frame. Input arrives in two ways: limiter tests raise the engine
 * button's click directly, while the others queue pointer gestures and then run the frames that
 * play them. The fixture counts the clicks and presses that come out, and two parameter tables
 * hold the timing cases.
 */
#include "kit/button/pavo_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/sounds/sound_manager.h"
#include "engine/core/asset_error.h"
#include "engine/core/templates.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace Pavobox::UserInterfaces {
namespace {

using Sensitivity = PavoButton::Sensitivity;
// On is the centre of the 100 x 100 button; Off is still on the screen but 600 units past its
// edges.
constexpr Vec2 On{150, 150};
constexpr Vec2 Off{800, 800};

// A button over (100, 100)-(200, 200) on a 1080 x 1920 screen that counts its two events.
class PavoButtonTest : public ::testing::Test {
 protected:
  PavoButtonTest() {
    button.OnClick().AddListener([this](PavoButton& b) {
      ++clicks;
      EXPECT_EQ(&b, &button) << "listeners get the button itself";
    });
    button.OnPressed().AddListener([this](PavoButton&) { ++presses; });
  }
  // Clicks the engine button's plain event at the given frames from now.
  void ClickAtFrames(const std::vector<int>& frames) {
    // Frames count from the start of this call and must ascend, since only the difference is run:
    // {1, 19} runs 1 frame, clicks, runs 18 more and clicks again 0.3 s after the first.
    int frame = 0;
    for (int at : frames) {
      ui.env.runtime.RunFrames(at - frame);
      frame = at;
      // The qualified call raises the base class's event, the limiter's input; PavoButton's own
      // OnClick is its output and would bypass the limiter.
      button.Engine::Button::OnClick().Invoke();
    }
  }
  // Down on the button, held for the frames, released where it is.
  void Hold(int frames, Vec2 at = On) {
    ui.pointer.Press(at, frames);
    ui.pointer.Release(at);
    // The gestures are only queued above; the extra frame delivers the release after the held
    // ones.
    ui.env.runtime.RunFrames(frames + 1);
  }

  // Members are initialised in this order, and each of the first three uses the one before it, so
  // they cannot be reordered. The counters are zero before the constructor's body adds the
  // listeners.
  Engine::Testing::UiTestScene ui;
  Engine::Image& image = ui.AddImage("Button", Engine::UiRect::FromPositionSize({100, 100}, {100, 100}));
  PavoButton& button = image.Owner().AddComponent<PavoButton>();
  int clicks = 0;
  int presses = 0;
};

struct ThrottleCase {
  // Used as the suffix of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  std::string name;
  Sensitivity sensitivity;
  std::vector<int> frames;  // at 60 frames per second
  int passed;
};

class PavoButtonThrottleTest : public PavoButtonTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(PavoButtonThrottleTest, ClicksPassTheLimiterOfTheButtonsSensitivity) {
  button.SetClickSensitivity(GetParam().sensitivity);
  ClickAtFrames(GetParam().frames);
  EXPECT_EQ(clicks, GetParam().passed);
}

// The gap is the difference of the two frames: 36 frames are 0.6 s, which passes Normal but not
// Dull, and 54 frames are 0.9 s, which passes Dull.
INSTANTIATE_TEST_SUITE_P(
    Sensitivities, PavoButtonThrottleTest,
    ::testing::Values(ThrottleCase{"NormalDropsAClick300msLater", Sensitivity::Normal, {1, 19}, 1},
                      ThrottleCase{"NormalPassesAClick600msLater", Sensitivity::Normal, {1, 37}, 2},
                      ThrottleCase{"SensitivePassesAClick300msLater", Sensitivity::Sensitive, {1, 19}, 2},
                      ThrottleCase{"DullDropsAClick600msLater", Sensitivity::Dull, {1, 37}, 1},
                      ThrottleCase{"DullPassesAClick900msLater", Sensitivity::Dull, {1, 55}, 2},
                      ThrottleCase{"OncePassesOnlyTheFirstClickEver", Sensitivity::Once, {1, 100, 4000}, 1}),
    [](const ::testing::TestParamInfo<ThrottleCase>& info) { return info.param.name; });

TEST_F(PavoButtonTest, ATapOnTheButtonClicksThroughThePointerPath) {
  ui.Tap(On);
  ui.Tap(Off);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 0);
}

TEST_F(PavoButtonTest, WritingTheSensitivityWhileRunningStartsTheLimiterOver) {
  button.SetClickSensitivity(Sensitivity::Once);
  ClickAtFrames({1, 2});
  // Writing the same value again still resets the limiter: one click passes in each pair, two in
  // all.
  button.SetClickSensitivity(Sensitivity::Once);
  ClickAtFrames({3, 4});
  EXPECT_EQ(clicks, 2);
}

struct PressCase {
  std::string name;
  // The first held frame starts the clock, so 121 frames span 120 steps of 1/60 s, exactly 2 s,
  // and 120 frames stop one step short.
  int heldFrames;  // the press span of 2 s is reached on the 121st held frame
  bool preventClickAfterPress;
  bool slideOff;
  int presses;
  int clicks;
};

class PavoButtonPressTest : public PavoButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PavoButtonPressTest, ALongPressFiresOnceAtItsSpan) {
  const PressCase& c = GetParam();
  button.PreventOnClickAfterPress = c.preventClickAfterPress;
  if (c.slideOff) {
    // Queued with no release before the move, so the pointer slides off while still down, after
    // far fewer frames than the span needs.
    ui.pointer.Press(On, 10);
    Hold(c.heldFrames, Off);
  } else {
    Hold(c.heldFrames);
  }
  EXPECT_EQ(presses, c.presses);
  EXPECT_EQ(clicks, c.clicks);
  // Says nothing for rows that expect no click; for the others the long press must no longer be
  // pending.
  EXPECT_FALSE(button.IsPressed() && c.clicks > 0) << "the click after a long press consumes it";
}

// The 300-frame row covers two full spans, so its single press shows that the event does not
// repeat while the pointer stays down.
INSTANTIATE_TEST_SUITE_P(Holds, PavoButtonPressTest,
                         ::testing::Values(PressCase{"ReleasedOneFrameBeforeTheSpan", 120, false, false, 0, 1},
                                           PressCase{"HeldExactlyToTheSpanThenAClick", 121, false, false, 1, 1},
                                           PressCase{"HeldToTheSpanWithTheClickSwallowed", 121, true, false, 1, 0},
                                           PressCase{"HeldFiveSecondsFiresOnce", 300, true, false, 1, 0},
                                           PressCase{"SlidOffTheButton", 200, false, true, 0, 0}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(PavoButtonTest, ASwallowedClickLeavesTheNextClickFree) {
  button.PreventOnClickAfterPress = true;
  Hold(130);
  EXPECT_FALSE(button.IsPressed());
  // 40 frames are about 0.67 s, longer than the 0.6 s that lets a second Normal click through, so
  // the limiter cannot be what stops the tap.
  ui.env.runtime.RunFrames(40);
  ui.Tap(On);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PavoButtonTest, ANonInteractableButtonStillReportsLongPressesButNoClicks) {
  // Interactability gates the click alone: the 130 held frames pass the 121st, and the press is
  // still reported.
  button.SetInteractable(false);
  Hold(130);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PavoButtonTest, APressSpanOutsideTheThreeIsIgnored) {
  button.SetPressSpan(1500);
  EXPECT_EQ(button.PressSpan(), PavoButton::PressTime::Normal);
  button.SetPressSpan(PavoButton::PressTime::Short);
  EXPECT_EQ(button.PressSpan(), PavoButton::PressTime::Short);
  // The short span is 1 s, so it is reached on the 61st held frame, 60 steps after the first.
  Hold(61);
  EXPECT_EQ(presses, 1);
}

TEST_F(PavoButtonTest, TheTextIsTheFirstLabelBelowTheButtonFoundOnceThereIsOne) {
  // This failed lookup must not be remembered, or the label added next would never be found.
  EXPECT_EQ(button.Text(), nullptr);
  auto& label = ui.Box("Label", Engine::UiRect::FromPositionSize({0, 0}, {100, 100}), &image.Owner())
                    .AddComponent<Engine::Text>();
  EXPECT_EQ(button.Text(), &label);
}

TEST(PavoButtonTrigger, AButtonWhoseObjectHadAnEventTriggerClicksButNeverReportsALongPress) {
  Engine::Testing::UiTestScene ui;
  Engine::Image& image = ui.AddImage("Button", Engine::UiRect::FromPositionSize({100, 100}, {100, 100}));
  // The trigger has to be on the object before the button is added. The fixture adds its button
  // before a test's body runs, so this test builds its own scene.
  image.Owner().AddComponent<Engine::EventTrigger>();
  auto& button = image.Owner().AddComponent<PavoButton>();
  int clicks = 0, presses = 0;
  button.OnClick().AddListener([&](PavoButton&) { ++clicks; });
  button.OnPressed().AddListener([&](PavoButton&) { ++presses; });
  // 200 frames are well past the 121st, so the missing press is not due to a short hold.
  ui.pointer.Press(On, 200);
  ui.pointer.Release(On);
  ui.env.runtime.RunFrames(201);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(clicks, 1);
}

TEST(PavoButtonSound, ThePassedClickPlaysItsSoundAsAnEffect) {
  Engine::Testing::UiTestScene ui;
  // The runtime reads its own asset folder, so the sound is copied there; copy_file does not
  // create the parent folder.
  std::filesystem::create_directories(ui.env.assets.Path() / "Sounds");
  std::filesystem::copy_file(std::filesystem::path(SQUADRUN_ASSETS) / "Sounds/DM-CGS-01.wav",
                             ui.env.assets.Path() / "Sounds/DM-CGS-01.wav");
  auto& sounds = Pavobase::Sounds::SoundManager::Instance();
  Engine::Image& image = ui.AddImage("Button", Engine::UiRect::FromPositionSize({100, 100}, {100, 100}));
  auto& button = image.Owner().AddComponent<PavoButton>();
  ui.env.runtime.RunFrames(1);
  ui.Tap(On);
  EXPECT_FALSE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, "DM-CGS-01")) << "no sound is set";
  button.ClickSound = "DM-CGS-01";
  // Lets the limiter's window from the first tap run out; otherwise the second click would be
  // dropped and play nothing.
  ui.env.runtime.RunFrames(40);
  ui.pointer.Press(On);
  ui.pointer.Release(On);
  ui.env.runtime.RunFrames(2);
  EXPECT_TRUE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, "DM-CGS-01"));
}

TEST(PavoButtonTemplate, FieldsAreReadByNameAndABadSensitivityNamesTheField) {
  Engine::Testing::TestRuntime env;
  env.assets.Write("Prefabs/Good.json", R"({"components": [{"type": "Image"}, {"type": "PavoButton",
      "_clickSensitivity": "Dull", "_pressSpan": "Long", "_preventOnClickAfterPress": true,
      "_clickSound": "DM-CGS-01", "_pressSound": "hit_01"}]})");
  auto* button = Engine::Templates::Instantiate("Prefabs/Good").GetComponent<PavoButton>();
  // Stops the test here on null, because the checks below dereference the button.
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->ClickSensitivity(), Sensitivity::Dull);
  EXPECT_EQ(button->PressSpan(), PavoButton::PressTime::Long);
  EXPECT_TRUE(button->PreventOnClickAfterPress);
  EXPECT_EQ(button->ClickSound, "DM-CGS-01");
  EXPECT_EQ(button->PressSound, "hit_01");

  env.assets.Write("Prefabs/Bad.json", R"({"components": [{"type": "PavoButton", "_clickSensitivity": "Fast"}]})");
  try {
    Engine::Templates::Instantiate("Prefabs/Bad");
    // Reached only if the bad template loads without an error; an exception of another type also
    // fails the test, as it is not caught here.
    FAIL() << "no error";
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("_clickSensitivity"), std::string::npos) << message;
    EXPECT_NE(message.find("\"Fast\""), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
