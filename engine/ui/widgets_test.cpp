/*
 * Plays scripted pointer input through a headless runtime and checks what toggles, sliders and
 * scroll views make of it. The fixtures build their widgets on the canvas of a UiTestScene; their
 * constructors then wire the parts together, and most add a listener that records notifications.
 * Members are initialised in declaration order, so the scene comes first and a parent's image
 * before its children. Presses, swipes and releases are only queued: nothing reaches a widget
 * until RunFrames plays them, one step a frame. Without a scaler, canvas units equal screen
 * pixels, with y pointing up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/case_name.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ToggleTest : public ::testing::Test {
 protected:
  ToggleTest() {
    toggle.SetCheckGraphic(&check);
    toggle.OnValueChanged().AddListener([this](bool on) { changes.push_back(on); });
  }
  static constexpr Vec2 On{150, 150};
  Testing::UiTestScene ui;
  Image& box = ui.AddImage("Box", UiRect::FromPositionSize({100, 100}, {100, 100}));
  Image& check = ui.AddImage("Check", UiRect::FromPositionSize({10, 10}, {80, 80}), &box.Owner());
  Toggle& toggle = box.Owner().AddComponent<Toggle>();
  std::vector<bool> changes;
};

// The tapped point lies in both images: the box spans 100 to 200 and its child, the check mark,
// 110 to 190. The second tap is therefore made with the check mark showing over the box, and it
// must still reach the toggle on the parent.
TEST_F(ToggleTest, AClickFlipsItAndTheCheckMarkShowsTheValue) {
  EXPECT_FALSE(check.Enabled());
  ui.Tap(On);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(check.Enabled());
  ui.Tap(On);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.Enabled());
  EXPECT_THAT(changes, ElementsAre(true, false));
}

// The quiet setter has to update the check mark too. SetIsOn(true) then finds the toggle already
// on, which is no change, so the first notification is the one for false.
TEST_F(ToggleTest, SettingInCodeNotifiesOnlyChangesAndOnlyWhenAsked) {
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check.Enabled());
  toggle.SetIsOn(true);
  EXPECT_THAT(changes, IsEmpty());
  toggle.SetIsOn(false);
  EXPECT_THAT(changes, ElementsAre(false));
}

TEST_F(ToggleTest, NotInteractableItIgnoresClicks) {
  toggle.SetInteractable(false);
  ui.Tap(On);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_THAT(changes, IsEmpty());
}

// A track from x 100 to 900, with a fill and a handle.
class SliderTest : public ::testing::Test {
 protected:
  // The fill starts with both x anchors at 0 and no extra width, so its width comes solely from
  // the right anchor the slider moves. The handle has a fixed width of 40 around its pivot, so
  // both of its x anchors have to move together.
  SliderTest() {
    fill.SetAnchoring({{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    handle.SetAnchoring({{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}});
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.OnValueChanged().AddListener([this](float v) { values.push_back(v); });
  }
  // Inverse of the slider's mapping: 0.25 gives x 300 and 0.75 gives x 700, at half the track's
  // height.
  static Vec2 At(float fraction) { return {100 + 800 * fraction, 525}; }

  Testing::UiTestScene ui;
  Image& track = ui.AddImage("Track", UiRect::FromPositionSize({100, 500}, {800, 50}));
  RectNode& fill = *ui.AddImage("Fill", {}, &track.Owner()).GetComponent<RectNode>();
  RectNode& handle = *ui.AddImage("Handle", {}, &track.Owner()).GetComponent<RectNode>();
  Slider& slider = track.Owner().AddComponent<Slider>();
  std::vector<float> values;
};

// A press alone sets the value, as the tap at x 300 shows; the swipe then carries it to x 700. The
// fill's right edge must land under the pointer: 100 + 0.75 * 800 = 700. Each run has one frame
// more than the swipe has points, which leaves a frame for the release.
TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointer) {
  ui.Tap(At(0.25f));
  EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
  ui.pointer.Swipe(At(0.25f), At(0.75f), 6);
  ui.env.runtime.RunFrames(7);
  EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
  EXPECT_FLOAT_EQ(values.back(), 0.75f);
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(handle.AnchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(handle.AnchorMax().x, 0.75f);
  EXPECT_NEAR(fill.ScreenRect().Max.x, At(0.75f).x, 1e-3f);
  ui.pointer.Swipe(At(0.75f), {2000, 525}, 4);
  ui.env.runtime.RunFrames(5);
  EXPECT_EQ(slider.Value(), 1.0f) << "held at the end";
}

// Both taps suit rounding to the nearest whole number as well as flipping: 0.6 turns the slider on
// and 0.4 turns it off. The SwitchTap cases tell the two apart.
TEST_F(SliderTest, WholeNumbersMakeASwitch) {
  slider.SetWholeNumbers(true);
  ui.Tap(At(0.6f));
  EXPECT_EQ(slider.Value(), 1.0f);
  ui.Tap(At(0.4f));
  EXPECT_EQ(slider.Value(), 0.0f);
  EXPECT_THAT(values, ElementsAre(1.0f, 0.0f));
}

// The listener must get the clamped value, 1, and not the 3 that was passed in. The quiet setter
// still moves the fill.
TEST_F(SliderTest, CodeSetsClampedValuesAndMayStayQuiet) {
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_THAT(values, IsEmpty());
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.5f);
  slider.SetValue(3.0f);
  EXPECT_THAT(values, ElementsAre(1.0f));
  slider.SetInteractable(false);
  ui.Tap(At(0.1f));
  EXPECT_EQ(slider.Value(), 1.0f);
}

// The settings screen's sound switch: a track 240 x 110 from x 100 to 340 (centre 220), a
// knob 100 wide inside it (centre 150 when off, 290 when on). Each case starts the switch
// in a state and plays a pointer path through the event system.
struct SwitchCase {
  const char* name;
  float start;
  std::vector<Vec2> path;  // held at each point for a frame, released at the last
  float expected;
  // What the listener gets, in order; empty when the path leaves the value as it was.
  std::vector<float> changes;
};

class SwitchTap : public ::testing::TestWithParam<SwitchCase> {
 protected:
  // The start value is set after whole numbers are on, quietly and before the listener is added,
  // so `values` holds only what the pointer path causes. The knob's height is the track's 110 less
  // 10.
  SwitchTap() {
    handle.SetAnchoring({{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {100, -10}});
    slider.SetWholeNumbers(true);
    slider.SetHandleRect(&handle);
    slider.SetValueWithoutNotify(GetParam().start);
    slider.OnValueChanged().AddListener([this](float v) { values.push_back(v); });
  }

  Testing::UiTestScene ui;
  Image& track = ui.AddImage("Track", UiRect::FromPositionSize({100, 500}, {240, 110}));
  RectNode& handle = *ui.AddImage("Knob", {}, &track.Owner()).GetComponent<RectNode>();
  Slider& slider = track.Owner().AddComponent<Slider>();
  std::vector<float> values;
};

// Each press takes one frame and the release another; the last frame is a spare in which a late or
// doubled change would show up in `values`.
TEST_P(SwitchTap, FlipsOnATapAnywhereAndFollowsADrag) {
  const SwitchCase& c = GetParam();
  for (Vec2 at : c.path) ui.pointer.Press(at);
  ui.pointer.Release(c.path.back());
  ui.env.runtime.RunFrames(static_cast<int>(c.path.size()) + 2);
  EXPECT_EQ(slider.Value(), c.expected);
  EXPECT_EQ(values, c.changes);
}

// A tap flips the switch wherever it lands: at x 102 a switch that is off turns on, though the
// nearest value there is 0. A drag instead follows the pointer, changing sides at the centre, x
// 220: x 200 is (200 - 100) / 240 = 0.42 and gives 0, x 260 is 0.67 and gives 1. Its release must
// not flip the switch again, so the drag that stays right of the centre reports nothing. The
// wobble moves about 7.8 pixels and still counts as a tap.
INSTANTIATE_TEST_SUITE_P(
    Slider, SwitchTap,
    ::testing::Values(
        SwitchCase{"CentreWhenOnTurnsOff", 1, {{220, 555}}, 0, {0}},
        SwitchCase{"CentreWhenOffTurnsOn", 0, {{220, 555}}, 1, {1}},
        SwitchCase{"KnobWhenOnTurnsOff", 1, {{290, 555}}, 0, {0}},
        SwitchCase{"KnobWhenOffTurnsOn", 0, {{150, 555}}, 1, {1}},
        SwitchCase{"LeftEndWhenOnTurnsOff", 1, {{102, 520}}, 0, {0}},
        SwitchCase{"LeftEndWhenOffTurnsOn", 0, {{102, 520}}, 1, {1}},
        SwitchCase{"RightEndWhenOnTurnsOff", 1, {{338, 590}}, 0, {0}},
        SwitchCase{"RightEndWhenOffTurnsOn", 0, {{338, 590}}, 1, {1}},
        SwitchCase{"TapThatWobblesUnderTheDragDistanceStillFlips", 1, {{290, 555}, {284, 550}}, 0, {0}},
        SwitchCase{"DragFromTheKnobToTheLeftTurnsOff",
                   1,
                   {{290, 555}, {260, 555}, {200, 555}, {140, 555}, {110, 555}},
                   0,
                   {0}},
        SwitchCase{"DragFromTheKnobToTheRightTurnsOn",
                   0,
                   {{150, 555}, {180, 555}, {240, 555}, {300, 555}, {330, 555}},
                   1,
                   {1}},
        SwitchCase{"DragThatEndsOnItsOwnSideKeepsIt", 1, {{290, 555}, {260, 555}, {300, 555}, {320, 555}}, 1, {}},
        SwitchCase{
            "DragThatCrossesAndComesBackSetsTwice", 0, {{150, 555}, {300, 555}, {320, 555}, {130, 555}}, 0, {1, 0}},
        SwitchCase{"DragPastTheEndHoldsAtTheEnd", 0, {{150, 555}, {250, 555}, {600, 555}}, 1, {1}}),
    Testing::CaseName{});

// The knob of the same switch: inside the track at either value, and a switch that is not
// interactable ignores taps.
class SwitchKnobTest : public ::testing::Test {
 protected:
  SwitchKnobTest() {
    handle.SetAnchoring({{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {100, -10}});
    slider.SetWholeNumbers(true);
    slider.SetHandleRect(&handle);
  }
  Testing::UiTestScene ui;
  Image& track = ui.AddImage("Track", UiRect::FromPositionSize({100, 500}, {240, 110}));
  RectNode& handle = *ui.AddImage("Knob", {}, &track.Owner()).GetComponent<RectNode>();
  Slider& slider = track.Owner().AddComponent<Slider>();
};

// Centred on the track's end, the knob would reach from 50 to 150 when off; the slider has to
// shift it inwards by half its width, to 100 to 200, and likewise to 240 to 340 when on.
TEST_F(SwitchKnobTest, StaysInsideTheTrackAtBothValuesAndIgnoresTapsWhenNotInteractable) {
  EXPECT_FLOAT_EQ(handle.ScreenRect().Min.x, 100.0f);
  EXPECT_FLOAT_EQ(handle.ScreenRect().Max.x, 200.0f);
  ui.Tap({220, 555});
  ASSERT_EQ(slider.Value(), 1.0f);
  EXPECT_FLOAT_EQ(handle.ScreenRect().Min.x, 240.0f);
  EXPECT_FLOAT_EQ(handle.ScreenRect().Max.x, 340.0f);
  EXPECT_FLOAT_EQ(handle.ScreenRect().Min.y, 505.0f);
  EXPECT_FLOAT_EQ(handle.ScreenRect().Max.y, 605.0f);
  slider.SetWholeNumbers(false);
  slider.SetValue(0.5f);
  EXPECT_FLOAT_EQ(handle.ScreenRect().Min.x, 170.0f) << "a continuous slider's knob is centred at the middle";
  // Going back to whole numbers rounds the 0.5 up to 1, and the ignored tap has to leave it there.
  slider.SetWholeNumbers(true);
  slider.SetInteractable(false);
  ui.Tap({220, 555});
  EXPECT_EQ(slider.Value(), 1.0f);
}

// A viewport from y 400 to 1400 and content 3000 high, its top at the viewport's top.
class ScrollViewTest : public ::testing::Test {
 protected:
  // Anchored and pivoted at the viewport's top edge, the content has its top at 1400 when its
  // anchored y is 0, and scrolling down raises both by the same amount.
  ScrollViewTest() {
    content.SetAnchoring({{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000}});
    scroll.SetContent(&content);
    button.OnClick().AddListener([this] { ++clicks; });
  }
  void Drag(float fromY, float toY) {
    ui.pointer.Swipe({500, fromY}, {500, toY}, 11);
    ui.env.runtime.RunFrames(12);
  }
  float ContentTop() const { return content.ScreenRect().Max.y; }

  Testing::UiTestScene ui;
  Image& view = ui.AddImage("View", UiRect::FromPositionSize({100, 400}, {800, 1000}));
  ScrollView& scroll = view.Owner().AddComponent<ScrollView>();
  RectNode& content = *ui.Box("Content", {}, &view.Owner()).GetComponent<RectNode>();
  // Measured from the content's bottom-left corner, so it follows when the constructor sets the
  // height: the content then starts at y -1600 and the item covers 1200 to 1400, the topmost 200
  // of the viewport.
  Image& item = ui.AddImage("Item", UiRect::FromPositionSize({0, 2800}, {800, 200}), &content.Owner());
  Button& button = item.Owner().AddComponent<Button>();
  int clicks = 0;
};

// The content is 2000 higher than the viewport, so its top may lie from 1400 to 3400, and the
// normalized position is 1 at the start and 0 at the end: a top of 1900 gives 1 - 500 / 2000 =
// 0.75. The cases build on each other, each starting where the one before stopped. Two strokes of
// 890 from 1900 would reach 3680 and are held at 3400.
TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsLimits) {
  struct Case {
    const char* what;
    int strokes;
    float from, to;
    float top, normalized;
  };
  const Case cases[] = {
      {"up by 500", 1, 600, 1100, 1900, 0.75f},
      {"up far beyond the end", 2, 500, 1390, 3400, 0.0f},
      {"down by 1000", 1, 1300, 300, 2400, 0.5f},
      {"down far beyond the start", 1, 1300, 100, 1400, 1.0f},
  };
  // The fixture adds no mask, so this one has to come from the scroll view.
  EXPECT_NE(view.Owner().GetComponent<RectMask>(), nullptr) << "the viewport clips";
  for (const Case& c : cases) {
    for (int i = 0; i < c.strokes; ++i) Drag(c.from, c.to);
    EXPECT_NEAR(ContentTop(), c.top, 1e-2f) << c.what;
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.normalized, 1e-4f) << c.what;
  }
}

// With 600 of content in a viewport of 1000 there is no scroll range to divide by; the position
// must still read as 1.
TEST_F(ScrollViewTest, ContentThatFitsStaysAtTheTop) {
  content.SetSizeDelta({0, 600});
  Drag(600, 1100);
  EXPECT_NEAR(ContentTop(), 1400, 1e-3f);
  EXPECT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
}

// A normalized 0.25 puts the top at 1400 + 0.75 * 2000 = 2900. Moving the content directly goes
// past the scroll view, which is why a frame has to run before the limit applies.
TEST_F(ScrollViewTest, PositionsSetInCodeAreHeldToo) {
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(ContentTop(), 3400, 1e-2f);
  scroll.SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(ContentTop(), 2900, 1e-2f);
  content.SetAnchoredPosition({0, -700});  // above the limits; held at the next frame
  ui.env.runtime.RunFrames(1);
  EXPECT_NEAR(ContentTop(), 1400, 1e-2f);
}

// The drag moves in steps of 5 pixels. The release at 1350 is still over the button, which has
// moved up to 1245, so it is the drag that cancels the click and not the pointer leaving the
// button.
TEST_F(ScrollViewTest, ButtonsInsideClickOnATapButNotAtTheEndOfADrag) {
  ui.Tap({500, 1300});
  EXPECT_EQ(clicks, 1);
  Drag(1300, 1350);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_NEAR(ContentTop(), 1445, 1e-2f) << "the first 5 pixels, under the drag threshold, do not scroll";
}

// The content has no image of its own, so where the item is gone the ray hits the viewport behind
// it. At 1450 the item's rectangle does contain the point, but the viewport ends at 1400.
TEST_F(ScrollViewTest, TheViewportHidesContentOutsideItFromThePointer) {
  scroll.SetVerticalNormalizedPosition(0.0f);  // the item is now 2000 above the viewport's top
  EXPECT_EQ(EventSystem::Raycast({500, 1300}), &view.Owner());
  content.SetAnchoredPosition({0, 100});  // the item from 1300 to 1500
  ui.env.runtime.RunFrames(1);
  EXPECT_EQ(EventSystem::Raycast({500, 1450}), nullptr) << "the item, above the viewport";
  EXPECT_EQ(EventSystem::Raycast({500, 1350}), &item.Owner());
}

// The wheel over the same scroll view: each turn is made in a frame of its own with the
// pointer, not pressed, at `at`; a notch is 120 units, here 120 pixels.
struct WheelCase {
  const char* name;
  Vec2 at;
  std::vector<float> turns;
  float top;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ScrollViewWheel : public ScrollViewTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(ScrollViewWheel, MovesTheContentUnderThePointerWithinItsLimits) {
  const WheelCase& c = GetParam();
  for (float notches : c.turns) {
    // Places the pointer without pressing it, since the wheel acts on what lies under it; a
    // release with no press before it must not count as a click.
    ui.pointer.Release(c.at);
    ui.pointer.TurnWheel(notches);
    ui.env.runtime.RunFrames(1);
  }
  EXPECT_NEAR(ContentTop(), c.top, 1e-2f);
  EXPECT_EQ(clicks, 0);
}

// Negative turns scroll down and raise the content's top from 1400 by 120 a notch: -5 then 2 gives
// 2000, then 1760. Forty notches would reach 6200 and stop at 3400.
INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollViewWheel,
                         ::testing::Values(WheelCase{"ANotchDownShowsWhatFollows", {500, 900}, {-1}, 1520},
                                           WheelCase{"ThreeNotchesInOneFrame", {500, 900}, {-3}, 1760},
                                           WheelCase{"DownThenUpComesBack", {500, 900}, {-5, 2}, 1760},
                                           WheelCase{"UpAtTheStartStaysAtTheTop", {500, 900}, {2}, 1400},
                                           WheelCase{"FarDownStopsAtTheEnd", {500, 900}, {-40}, 3400},
                                           WheelCase{"HalfANotchFromATouchPad", {500, 900}, {-0.5f}, 1460},
                                           WheelCase{"OverAButtonInsideItScrollsToo", {500, 1300}, {-1}, 1520},
                                           WheelCase{"OutsideTheViewportNothingMoves", {500, 200}, {-2}, 1400}),
                         Testing::CaseName{});

// The swipe covers 250 screen pixels, which at scale 0.5 are 500 canvas units. It ends over the
// viewport, so the wheel needs no new pointer position; its two notches add 240 units to make 740.
TEST(ScrollViewScaleTest, ScreenPixelsBecomeCanvasUnits) {
  Testing::UiTestScene ui({540, 960});
  ui.canvasObject.AddComponent<CanvasScaler>();  // scale 0.5
  Image& view = ui.AddImage("View", UiRect::FromPositionSize({100, 400}, {800, 1000}));
  RectNode& content = *ui.Box("Content", {}, &view.Owner()).GetComponent<RectNode>();
  content.SetAnchoring({{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000}});
  view.Owner().AddComponent<ScrollView>().SetContent(&content);
  ui.pointer.Swipe({250, 300}, {250, 550}, 6);
  ui.env.runtime.RunFrames(7);
  EXPECT_NEAR(content.AnchoredPosition().y, 500, 1e-2f);
  ui.pointer.TurnWheel(-2);  // two notches of 120 canvas units, 60 pixels each
  ui.env.runtime.RunFrames(1);
  EXPECT_NEAR(content.AnchoredPosition().y, 740, 1e-2f);
}

}  // namespace
}  // namespace Engine
