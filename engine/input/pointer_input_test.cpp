/*
 * Scripts pointer, wheel and key input and checks what Input reports after each frame. Each test
 * hands a ScriptedPointer to its runtime as the source, queues actions on it and advances with
 * RunFrames, so every read describes the last frame run. A second queue, Input::Gestures(),
 * replaces the source's pointer while it has something to play, but the source's wheel and keys
 * still come through. Key handlers fill that same gesture queue.
 */
#include <gtest/gtest.h>

#include "engine/input/pointer_input.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

TEST(PointerInputTest, ScriptedPressHoldReleaseGivesOneDownAndOneUp) {
  Testing::TestRuntime env;
  ScriptedPointer pointer({720, 1280});
  env.runtime.SetPointerSource(&pointer);
  pointer.Press({100, 200}, 3);
  pointer.Release({120, 200});
  struct Expect {
    bool down, held, up;
    float x;
  };
  // The press of 3 frames fills the first three rows, with down true in the first alone. The
  // release takes a fourth frame, in which held is already false and x jumps to 120. In the fifth
  // nothing is queued, and the pointer stays where it was let go.
  const Expect frames[] = {{true, true, false, 100},
                           {false, true, false, 100},
                           {false, true, false, 100},
                           {false, false, true, 120},
                           {false, false, false, 120}};
  for (const Expect& e : frames) {
    env.runtime.RunFrames(1);
    EXPECT_EQ(Input::GetPointerDown(), e.down);
    EXPECT_EQ(Input::GetPointer(), e.held);
    EXPECT_EQ(Input::GetPointerUp(), e.up);
    EXPECT_EQ(Input::PointerPosition().x, e.x);
  }
  EXPECT_EQ(Input::ScreenSize(), Vec2(720, 1280));
}

TEST(PointerInputTest, SwipeMovesEvenlyAndEndsReleased) {
  Testing::TestRuntime env;
  ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  // Both ends count among the 4 positions, so the step is 300 / (4 - 1) = 100. The release adds a
  // fifth frame at 300.
  pointer.Swipe({0, 0}, {300, 0}, 4);
  std::vector<float> xs;
  // Idle is asked before each frame, so the loop stops right after the release frame and
  // GetPointerUp below still reads it.
  while (!pointer.Idle()) {
    env.runtime.RunFrames(1);
    xs.push_back(Input::PointerPosition().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 100, 200, 300, 300}));
  EXPECT_TRUE(Input::GetPointerUp());
}

TEST(PointerInputTest, TheWheelIsReadForTheFrameItTurnedInAlsoWhileGesturesPlay) {
  Testing::TestRuntime env;
  ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  // A release with no press before it places the pointer without holding it.
  pointer.Release({300, 400});
  // Turns queued before the same frame add up: -1 + -0.5 = -1.5, which a float holds exactly.
  pointer.TurnWheel(-1);
  pointer.TurnWheel(-0.5f);
  env.runtime.RunFrames(1);
  EXPECT_EQ(Input::WheelNotches(), -1.5f);
  EXPECT_EQ(Input::PointerPosition(), Vec2(300, 400));
  EXPECT_FALSE(Input::GetPointer());
  env.runtime.RunFrames(1);
  EXPECT_EQ(Input::WheelNotches(), 0.0f) << "a turn counts once";
  Input::Gestures().Press({10, 10}, 2);
  pointer.TurnWheel(2);
  env.runtime.RunFrames(1);
  EXPECT_EQ(Input::WheelNotches(), 2.0f) << "a gesture stands in for the pointer, not for the wheel";
  EXPECT_TRUE(Input::GetPointerDown());
}

TEST(PointerInputTest, QueuedGesturesStandInForTheSourceUntilTheyEnd) {
  Testing::TestRuntime env;
  ScriptedPointer pointer({720, 1280});
  env.runtime.SetPointerSource(&pointer);
  // Ten frames outlast the three run here, so the source is still pressing once the tap is over.
  // Its return then reads as a new down, although its press began before the tap.
  pointer.Press({10, 10}, 10);
  env.runtime.RunFrames(1);
  Input::Gestures().Tap({500, 600});
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(Input::PointerPosition(), Vec2(500, 600));
  EXPECT_EQ(Input::Gestures().ScreenSize(), Vec2(720, 1280)) << "gestures are laid out on the source's screen";
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Input::GetPointerDown()) << "the source is back";
  EXPECT_EQ(Input::PointerPosition(), Vec2(10, 10));
}

TEST(PointerInputTest, KeysAreDownForOneFrameFromTheSourceAndFromGestures) {
  Testing::TestRuntime env;
  ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  pointer.PressKeys(KeyBit(Key::Left) | KeyBit(Key::Enter));
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  pointer.PressKeys(KeyBit(Key::A));
  // The swipe is longer than the two frames left, so both key checks below happen while it plays.
  Input::Gestures().Swipe({0, 0}, {100, 0}, 3);
  env.runtime.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::A)) << "keys of the source are kept while a gesture plays";
  EXPECT_FALSE(Input::GetKeyDown(Key::Left));
  env.runtime.RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::A));
}

// A key handler's gesture plays from the frame its key went down: a swipe of one frame is
// down where it began and already at its end, and up in the next frame. A key that comes
// while a gesture still plays is queued behind it.
TEST(PointerInputTest, AKeysGesturePlaysFromItsFrameAndTheNextKeyQueuesBehindIt) {
  Testing::TestRuntime env;
  ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  // Only the address matters: it identifies who set the handler.
  int owner = 0;
  Input::SetKeyHandler(&owner, [](std::uint32_t keys, ScriptedPointer& gestures) {
    if (keys & KeyBit(Key::Right)) gestures.Swipe({500, 100}, {600, 100}, 1);
    if (keys & KeyBit(Key::Left)) gestures.Swipe({500, 100}, {400, 100}, 1);
  });
  struct Expect {
    std::uint32_t keys;  // pressed before the frame
    bool down, held, up;
    float downX, x;
  };
  // Left arrives in the frame that releases Right's swipe, so its own swipe starts one frame
  // later, from 500 to 400. The down position differs from x only while a swipe is held; in a
  // release frame both read the release point.
  const Expect frames[] = {{KeyBit(Key::Right), true, true, false, 500, 600},
                           {KeyBit(Key::Left), false, false, true, 600, 600},
                           {0, true, true, false, 500, 400},
                           {0, false, false, true, 400, 400},
                           {0, false, false, false, 0, 0}};  // the source again
  int frame = 0;
  for (const Expect& e : frames) {
    pointer.PressKeys(e.keys);
    env.runtime.RunFrames(1);
    EXPECT_EQ(Input::GetPointerDown(), e.down) << "frame " << frame;
    EXPECT_EQ(Input::GetPointer(), e.held) << "frame " << frame;
    EXPECT_EQ(Input::GetPointerUp(), e.up) << "frame " << frame;
    EXPECT_EQ(Input::PointerDownPosition().x, e.downX) << "frame " << frame;
    EXPECT_EQ(Input::PointerPosition().x, e.x) << "frame " << frame;
    ++frame;
  }
}

TEST(PointerInputTest, OnlyTheKeyHandlersOwnerClearsIt) {
  Testing::TestRuntime env;
  ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  int owner = 0, other = 0, calls = 0;
  Input::SetKeyHandler(&owner, [&calls](std::uint32_t, ScriptedPointer&) { ++calls; });
  // Clearing with another owner's address must leave the handler set, which the call counted below
  // proves.
  Input::ClearKeyHandler(&other);
  pointer.PressKeys(KeyBit(Key::A));
  // The second frame has no new key, so the count would reach 2 if the handler ran in every frame.
  env.runtime.RunFrames(2);
  EXPECT_EQ(calls, 1) << "called in the key's frame only";
  Input::ClearKeyHandler(&owner);
  pointer.PressKeys(KeyBit(Key::A));
  env.runtime.RunFrames(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Engine
