/*
 * Checks which events reach which object, and in what order, when a scripted pointer moves over
 * two overlapping images. A test queues pointer samples, runs as many frames as it wants consumed,
 * one sample to a frame, and compares the names noted by the recorder on each image. Tap queues
 * and runs its own frames, while Raycast is called directly and needs none. The button tests add a
 * Button to the front image and count its clicks.
 */
#include "engine/ui/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using Testing::EventRecorder;
using ::testing::IsEmpty;

// Two overlapping images: Back (0..600 x 0..600) and Front (300..900 x 300..900), drawn after it.
class EventSystemTest : public ::testing::Test {
 protected:
  // Nothing lies right of both images, which end at x 900, but still on the 1080 pixel wide
  // screen, so a full-screen image added by a test covers it.
  static constexpr Vec2 OnlyBack{100, 100};
  static constexpr Vec2 Both{450, 450};
  static constexpr Vec2 OnlyFront{800, 800};
  static constexpr Vec2 Nothing{1000, 100};

  // Must stay the first member: the images below are made from it while the fixture is
  // constructed.
  Testing::UiTestScene ui;
  Image& back = ui.AddImage("Back", UiRect::FromPositionSize({0, 0}, {600, 600}));
  Image& front = ui.AddImage("Front", UiRect::FromPositionSize({300, 300}, {600, 600}));
  EventRecorder& backEvents = back.Owner().AddComponent<EventRecorder>();
  EventRecorder& frontEvents = front.Owner().AddComponent<EventRecorder>();
};

TEST_F(EventSystemTest, TheTopmostRaycastTargetIsHit) {
  EXPECT_EQ(EventSystem::Raycast(Both), &front.Owner());
  EXPECT_EQ(EventSystem::Raycast(OnlyBack), &back.Owner());
  EXPECT_EQ(EventSystem::Raycast(Nothing), nullptr);

  front.SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::Raycast(Both), &back.Owner()) << "not a raycast target";
  front.SetRaycastTarget(true);
  front.SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast(Both), &back.Owner()) << "a disabled graphic";
  front.SetEnabled(true);
  // Raycast looks at the raycast flag, the clip and the rectangle, never at colour or alpha.
  front.SetColor({1, 1, 1, 0});
  EXPECT_EQ(EventSystem::Raycast(Both), &front.Owner()) << "a transparent graphic still catches the pointer";
}

TEST_F(EventSystemTest, ACanvasOfHigherSortOrderIsOnTopWhateverTheCreationOrder) {
  SceneObject& overlay = World::Create("Overlay");
  // Created last but sorted below the fixture's canvas, so its full-screen image is hit only where
  // Back and Front leave the screen free.
  overlay.AddComponent<Canvas>().SetSortOrder(-1);
  Image& under = ui.AddImage("Under", UiRect::FromPositionSize({0, 0}, {1080, 1920}), &overlay);
  EXPECT_EQ(EventSystem::Raycast(Nothing), &under.Owner());
  EXPECT_EQ(EventSystem::Raycast(Both), &front.Owner());
  overlay.GetComponent<Canvas>()->SetSortOrder(1);
  EXPECT_EQ(EventSystem::Raycast(Both), &under.Owner());
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetThePointerThroughTheirSubtree) {
  SceneObject& group = ui.Box("Group", UiRect::FromPositionSize({0, 0}, {1080, 1920}));
  CanvasGroup& settings = group.AddComponent<CanvasGroup>();
  Image& inside = ui.AddImage("Inside", UiRect::FromPositionSize({0, 0}, {1080, 1920}), &group);
  EXPECT_EQ(EventSystem::Raycast(Both), &inside.Owner());
  SceneObject& nested = ui.Box("Nested", UiRect::FromPositionSize({0, 0}, {1080, 1920}), &group);
  // Blocking needs every group above a graphic to block, so this one cannot bring Deeper back once
  // the outer group lets the pointer through.
  nested.AddComponent<CanvasGroup>().SetBlocksRaycasts(true);
  Image& deeper = ui.AddImage("Deeper", UiRect::FromPositionSize({0, 0}, {1080, 1920}), &nested);
  settings.SetBlocksRaycasts(false);
  EXPECT_EQ(EventSystem::Raycast(Both), &front.Owner()) << "a group inside cannot block again";
  EXPECT_EQ(EventSystem::Raycast(Nothing), nullptr);
  std::vector<UiElement> drawn;
  CanvasLayout::CollectGraphics(ui.canvas, drawn);
  EXPECT_EQ(drawn.size(), 4u) << "still drawn: Back, Front, Inside, Deeper";
  settings.SetBlocksRaycasts(true);
  settings.SetInteractable(false);
  // Deeper is drawn last of the four, so it is the one hit once its groups block again.
  EXPECT_EQ(EventSystem::Raycast(Both), &deeper.Owner()) << "a group that is not interactable still blocks";
}

TEST_F(EventSystemTest, PressAndReleaseOnOneTarget) {
  ui.Tap(OnlyFront);
  // No exit follows, because the pointer still rests on the image after the tap.
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Down", "Up", "Click"));
  EXPECT_THAT(backEvents.events, IsEmpty());
  EXPECT_EQ(frontEvents.positions.back(), OnlyFront);
}

TEST_F(EventSystemTest, ATapWithinOneFrameIsDownUpAndClick) {
  // The pointer is already up again when it is polled, so down and up fall into the same frame and
  // the click depends on Press running before Release.
  struct TapSource final : IPointerSource {
    PointerSample Poll() override { return {false, OnlyBack, true}; }
    Vec2 ScreenSize() const override { return {1080, 1920}; }
  } tap;
  ui.env.runtime.SetPointerSource(&tap);
  ui.env.runtime.RunFrames(1);
  // The tap source is a local of this test, so the fixture's pointer has to be back in place
  // before it goes out of scope.
  ui.env.runtime.SetPointerSource(&ui.pointer);
  EXPECT_THAT(backEvents.events, ElementsAre("Enter", "Down", "Up", "Click"));
}

TEST_F(EventSystemTest, MovingAcrossTargetsEntersAndExitsAndLosesTheClick) {
  ui.pointer.Press(OnlyBack);
  ui.pointer.Press(Both);  // the front image covers the back one here
  ui.pointer.Release(OnlyFront);
  ui.pointer.Release(Nothing);
  ui.env.runtime.RunFrames(4);
  // The up follows the pressed object although the pointer has left it; the click is lost because
  // the object under the release is Front. Back is left by about 495 pixels, yet no drag appears,
  // since nothing here takes drags.
  EXPECT_THAT(backEvents.events, ElementsAre("Enter", "Down", "Exit", "Up"));
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Exit"));
}

TEST_F(EventSystemTest, EnterAndExitReachTheParentsOfTheHitObject) {
  // Placed at the corner of Front, so on screen it covers 300..400 both ways and the point 350,
  // 350 is on it.
  SceneObject& child = ui.AddImage("Child", UiRect::FromPositionSize({0, 0}, {100, 100}), &front.Owner()).Owner();
  EventRecorder& childEvents = child.AddComponent<EventRecorder>();
  ui.pointer.Release({350, 350});  // over the child, inside the front image
  ui.pointer.Release(OnlyFront);   // the front image only
  ui.pointer.Release(Nothing);
  ui.env.runtime.RunFrames(3);
  EXPECT_THAT(childEvents.events, ElementsAre("Enter", "Exit"));
  // Moving from the child to its parent sends the parent nothing: it was in the hovered chain
  // before and still is.
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Exit"));
  EXPECT_THAT(backEvents.events, IsEmpty());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentThatTakesThem) {
  SceneObject& label = ui.AddImage("Label", UiRect::FromPositionSize({0, 0}, {100, 100}), &front.Owner()).Owner();
  EventRecorder& labelEvents = label.AddComponent<EventRecorder>();
  // Without down and click in its mask the label is passed over for those, and they go to Front.
  // Enter needs no bubbling: it is sent to the label and to Front alike.
  labelEvents.mask = MaskOf(PointerEventType::PointerEnter) | MaskOf(PointerEventType::PointerExit);
  ui.Tap({350, 350});
  EXPECT_THAT(labelEvents.events, ElementsAre("Enter"));
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Down", "Up", "Click"));
}

class ButtonTest : public EventSystemTest {
 protected:
  // The body runs after all members are initialised, so the button declared further down already
  // exists here.
  ButtonTest() {
    button.OnClick().AddListener([this] { ++clicks; });
  }
  Button& button = front.Owner().AddComponent<Button>();
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOnIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, Vec2>> samples;  // pressed, where
    int clicks;
  };
  // In the fourth case the release at 450, 450 counts as on the button, because Front covers Back
  // there. Leaving in between does not matter: only the objects at press and release are compared.
  const Case cases[] = {
      {"down and up on it", {{true, OnlyFront}, {false, OnlyFront}}, 1},
      {"down on it, up elsewhere", {{true, OnlyFront}, {false, OnlyBack}}, 0},
      {"down elsewhere, up on it", {{true, OnlyBack}, {true, OnlyFront}, {false, OnlyFront}}, 0},
      {"off and back on before the release", {{true, OnlyFront}, {true, Nothing}, {false, Both}}, 1},
      {"down and up beside it", {{true, Nothing}, {false, Nothing}}, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    for (const auto& [pressed, at] : c.samples) pressed ? ui.pointer.Press(at) : ui.pointer.Release(at);
    // One frame per sample; each case ends with the pointer up, so no press carries over into the
    // next.
    ui.env.runtime.RunFrames(static_cast<int>(c.samples.size()));
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(ButtonTest, TintsItsGraphicPressedAndDisabled) {
  ui.env.runtime.RunFrames(1);
  EXPECT_EQ(front.Tint(), button.NormalColor());
  ui.pointer.Press(OnlyFront);
  ui.env.runtime.RunFrames(1);
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(front.Tint(), button.PressedColor());
  ui.pointer.Press(Nothing);
  ui.env.runtime.RunFrames(1);
  // The press itself is still held here; the button counts as pressed only while the pointer is
  // also over it.
  EXPECT_FALSE(button.IsPressed()) << "down but no longer over it";
  EXPECT_EQ(front.Tint(), button.NormalColor());
  ui.pointer.Release(Nothing);
  button.SetInteractable(false);
  ui.env.runtime.RunFrames(1);
  EXPECT_EQ(front.Tint(), button.DisabledColor());
}

TEST_F(ButtonTest, NoClickWhenNotInteractableItselfOrThroughAGroup) {
  button.SetInteractable(false);
  // Back lies under this point and would record the tap if the button let it through.
  ui.Tap(Both);
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(backEvents.events, IsEmpty()) << "the button still catches the pointer";
  button.SetInteractable(true);
  CanvasGroup& group = ui.canvasObject.AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  ui.Tap(OnlyFront);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.IsInteractable());
  group.SetInteractable(true);
  ui.Tap(OnlyFront);
  // The count was still 0 before this tap, so exactly the last one came through.
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ADisabledEventSystemRoutesNothing) {
  EventSystem& events = EventSystem::Current();
  events.SetEnabled(false);
  ui.Tap(OnlyFront);
  // Moves the pointer over Back while nothing is routed; Back must not see an enter now, nor an
  // exit after the system is enabled again.
  ui.pointer.Release(OnlyBack);
  ui.env.runtime.RunFrames(1);
  EXPECT_THAT(frontEvents.events, IsEmpty());
  EXPECT_THAT(backEvents.events, IsEmpty());
  events.SetEnabled(true);
  ui.Tap(OnlyFront);
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Down", "Up", "Click"));
}

TEST_F(EventSystemTest, DisablingInTheMiddleOfAPressEndsItWithoutAClick) {
  // Two held samples and then the release, of which only the first is consumed before the system
  // is disabled in the middle of the press.
  ui.pointer.Press(OnlyFront, 2);
  ui.pointer.Release(OnlyFront);
  ui.env.runtime.RunFrames(1);
  EventSystem::Current().SetEnabled(false);
  // The closing events arrive during SetEnabled itself, without another frame, and the up comes
  // before the exit.
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Down", "Up", "Exit"));
  EXPECT_EQ(EventSystem::Current().PressTarget(), nullptr);
  // Uses up the second held sample and the release while nothing is routed. Afterwards the pointer
  // still rests on Front, which is entered anew but gets no down.
  ui.env.runtime.RunFrames(2);
  EventSystem::Current().SetEnabled(true);
  ui.env.runtime.RunFrames(1);
  EXPECT_THAT(frontEvents.events, ElementsAre("Enter", "Down", "Up", "Exit", "Enter"));
}

TEST_F(EventSystemTest, OneEventSystemForTheProcessKeptAcrossScenes) {
  EventSystem& events = EventSystem::Current();
  EXPECT_EQ(&EventSystem::Current(), &events);
  EXPECT_EQ(events.Owner().Name(), "EventSystem");
  EXPECT_TRUE(events.Owner().Persistent());
  ui.env.assets.Write("Scenes/Empty.json", R"({"objects": []})");
  // Loading a scene without objects shows that the event system survives by being persistent, not
  // by being part of the scene loaded.
  ui.env.runtime.LoadSceneNow("Empty");
  EXPECT_EQ(&EventSystem::Current(), &events);
}

TEST_F(EventSystemTest, EventTriggersCallTheirEntriesWithThePosition) {
  EventTrigger& trigger = back.Owner().AddComponent<EventTrigger>();
  std::vector<std::string> calls;
  trigger.AddListener(PointerEventType::PointerDown, [&](const PointerEventData& d) {
    calls.push_back("down at " + std::to_string(int(d.Position.x)));
  });
  trigger.AddListener(PointerEventType::PointerClick, [&](const PointerEventData& d) {
    calls.push_back("click at " + std::to_string(int(d.Position.x)) + " pressed at " +
                    std::to_string(int(d.PressPosition.x)));
  });
  trigger.AddListener(PointerEventType::PointerExit, [&](const PointerEventData&) { calls.push_back("exit"); });
  ui.pointer.Press({100, 100});
  // Released 20 pixels from the press, beyond the drag threshold, but the click stands because no
  // object here takes drags and the release is still on Back.
  ui.pointer.Release({120, 100});
  ui.pointer.Release(Nothing);
  ui.env.runtime.RunFrames(3);
  EXPECT_THAT(calls, ElementsAre("down at 100", "click at 120 pressed at 100", "exit"));
  EXPECT_EQ(trigger.Triggers().size(), 3u);
}

}  // namespace
}  // namespace Engine
