/*
 * Tests the path of an animation event from a clip through the Animator to the
 * AnimationEventTrigger on the same object and on to its callback. The fixture spawns a small
 * template holding both components, and a test sets the trigger "Tap" and runs frames past the
 * clip's end. Checked are the frame and parameter of the call, events the component does not take,
 * and silence after it is destroyed.
 */
#include "app/game/stage/animation_event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Entities {
namespace {

// A hand whose "Tap" clip (0.5 s, played once on the trigger "Tap") raises "OnFinishAnimation"
// with "Tap" at its end, and a function nobody on the object takes halfway.
class AnimationEventTriggerTest : public testing::Test {
 protected:
  AnimationEventTriggerTest() {
    // The Animator and the AnimationEventTrigger sit on the same object because events go to that
    // object's components. The end event is listed before the halfway one, so the list is not in
    // order of time.
    env.assets.Write("Prefabs/Hand.json", R"({"name": "Hand", "components": [
        {"type": "Animator", "_clips": [
            {"name": "Rest", "length": 1, "curves": [{"target": "Finger", "property": "position",
                                                      "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
            {"name": "Tap", "length": 0.5,
             "curves": [{"target": "Finger", "property": "position",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, -1, 0]}]}],
             "events": [{"time": 0.5, "function": "OnFinishAnimation", "parameter": "Tap"},
                        {"time": 0.25, "function": "OnHalfway"}]}],
         "_states": [{"name": "Rest", "clip": "Rest", "loop": true}, {"name": "Tap", "clip": "Tap", "next": "Rest"}],
         "_transitions": [{"trigger": "Tap", "to": "Tap"}]},
        {"type": "AnimationEventTrigger"}],
      "children": [{"name": "Finger"}]})");
    Engine::SceneObject& hand = Engine::Templates::Instantiate("Prefabs/Hand");
    animator = hand.GetComponent<Engine::Animator>();
    trigger = hand.GetComponent<AnimationEventTrigger>();
  }

  Engine::Testing::TestRuntime env;
  Engine::Animator* animator = nullptr;
  AnimationEventTrigger* trigger = nullptr;
};

TEST_F(AnimationEventTriggerTest, ReceivesTheClipsEventWithItsParameterWhenTheClipEnds) {
  std::vector<std::pair<std::string, std::int64_t>> heard;
  // Stores the frame number with the parameter, so the test can check when the event came and not
  // only that it came.
  trigger->SetCallback([&](const std::string& p) { heard.emplace_back(p, Engine::Time::FrameCount()); });
  env.runtime.RunFrames(10);
  EXPECT_TRUE(heard.empty()) << "the resting clip raises nothing";
  animator->SetTrigger("Tap");
  const std::int64_t tappedAt = Engine::Time::FrameCount();
  env.runtime.RunFrames(60);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, "Tap");
  // 0.5 s of 1/60 s frames: the clip starts and advances in the frame after the trigger.
  EXPECT_EQ(heard[0].second, tappedAt + 30);
  animator->SetTrigger("Tap");
  // The event falls on the 30th frame after the trigger, so 31 frames are enough to hear it again
  // and show that the clip can be replayed.
  env.runtime.RunFrames(31);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnimationEventTriggerTest, TakesOnlyItsOwnFunctionAndNeedsNoCallback) {
  Engine::LogCapture log;
  animator->SetTrigger("Tap");
  env.runtime.RunFrames(40);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"OnFinishAnimation\""), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no component takes the event \"OnHalfway\""), 1);
  // The result tells whether the component took the event. No callback is set here, and calling an
  // empty std::function would throw, so this also checks that the missing callback is skipped.
  EXPECT_TRUE(trigger->OnAnimationEvent("OnFinishAnimation", "x"));
  EXPECT_FALSE(trigger->OnAnimationEvent("OnHalfway", "x"));
}

TEST_F(AnimationEventTriggerTest, ADestroyedTriggerDropsItsCallback) {
  int heard = 0;
  trigger->SetCallback([&](const std::string&) { ++heard; });
  Engine::World::Destroy(*trigger);
  animator->SetTrigger("Tap");
  // 40 frames run past the clip's end at frame 30, so the event does come due after the trigger is
  // gone.
  env.runtime.RunFrames(40);
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace App::GameScene::Entities
