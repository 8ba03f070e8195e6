/*
 * Plays real Animator components frame by frame and checks what comes out. The animator tests
 * write a JSON prefab around a string of template fields, instantiate it, set triggers or speed,
 * run frames, then compare the state name, the state time, the pose of the child "Model" or the
 * events received. A trigger takes effect when a later frame runs, so expected times count the
 * entering frame as the first one played. Two small components registered here stand in as event
 * receivers. A table of faulty field strings at the end checks that reading them throws an error
 * which names the field and leaves no animator behind.
 */
#include "engine/anim/animator.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// Records every animation event it is given, with the frame it came in.
class EventRecorder : public Component, public IAnimationEventReceiver {
 public:
  // The strings are owned copies because the event arrives as string views. The frame is the
  // global frame count at the moment of the call, which lets tests check timing to the exact
  // frame.
  struct Call {
    std::string function;
    std::string parameter;
    std::int64_t frame;
  };
  // Returning false tells the animator that this component does not take the event; "Unclaimed" is
  // refused before anything is recorded, so it never shows up in calls. The record is stored
  // before onCall runs, so a callback that looks at calls already finds the current event there.
  bool OnAnimationEvent(std::string_view function, std::string_view parameter) override {
    if (function == "Unclaimed") return false;
    calls.push_back({std::string(function), std::string(parameter), Time::FrameCount()});
    if (onCall) onCall(function);
    return true;
  }
  // Compares the whole name, so "Early" and "Mark" events of the same clip are counted apart.
  int Count(std::string_view function) const {
    int n = 0;
    for (const Call& c : calls) n += c.function == function ? 1 : 0;
    return n;
  }
  // Keeps the order of arrival and does not merge duplicates: three matching events in one frame
  // give that frame number three times.
  std::vector<std::int64_t> Frames(std::string_view function) const {
    std::vector<std::int64_t> frames;
    for (const Call& c : calls) {
      if (c.function == function) frames.push_back(c.frame);
    }
    return frames;
  }
  std::vector<Call> calls;
  // Optional; an empty function is skipped. It runs inside the animator's own event dispatch, so
  // whatever it does to the animator happens in the middle of a frame.
  std::function<void(std::string_view)> onCall;
};
// The quoted name is the "type" that prefab JSON uses, and the Recorder string below must match
// it.
REGISTER_COMPONENT(EventRecorder, "TestAnimationEventRecorder");

// The game's pattern: a callback fired by an "OnFinishAnimation" event of a clip.
class FinishCallback : public Component, public IAnimationEventReceiver {
 public:
  // Takes one function name and refuses all others. The event counts as taken even when no
  // callback is set, because the result does not depend on it.
  bool OnAnimationEvent(std::string_view function, std::string_view parameter) override {
    if (function != "OnFinishAnimation") return false;
    OnFinishAnimation(std::string(parameter));
    return true;
  }
  void OnFinishAnimation(const std::string& parameter) {
    if (callback) callback(parameter);
  }
  std::function<void(const std::string&)> callback;
};
REGISTER_COMPONENT(FinishCallback, "TestFinishCallback");

// A procedural clip of the game's kind: slides along x at a rate given by the template.
const bool slideRegistered = ProceduralClips::Register("TestSlide", ClipParameters().Add("rate", 1.0f),
                                                       [](float time, const LocalPose& rest, const ClipParameters& p) {
                                                         // The pose starts as a copy of the rest pose and x
                                                         // is computed from the clip time, not added up over
                                                         // frames. Rotation, scale, y and z therefore stay at
                                                         // rest, and a rate of 3 at 0.5 s puts x exactly 1.5
                                                         // from rest.
                                                         LocalPose pose = rest;
                                                         pose.Position.x += p.Float("rate") * time;
                                                         return pose;
                                                       });

// Length in seconds of one frame of RunFrames. The expected times and poses below are worked out
// from it, so 30 frames mean 0.5 s.
constexpr float Frame = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so the runtime, its assets and the frame count start
// afresh every time.
class AnimatorTest : public ::testing::Test {
 protected:
  // Spawns "Runner" (with a child "Model" resting at (0, 1, 0)) whose Animator has the fields.
  Animator& Spawn(const std::string& animatorFields, const std::string& extraComponents = "") {
    // The fields are pasted right after the "type" entry and its comma, so they must hold at least
    // one field and neither start nor end with a comma. Extra components follow the animator's
    // closing brace and must bring their own leading comma.
    env.assets.Write("Prefabs/Runner.json", R"({"name": "Runner", "components": [
        {"type": "Animator", )" + animatorFields +
                                                "}" + extraComponents + R"(],
        "children": [{"name": "Model", "position": [0, 1, 0]}]})");
    runner = &Templates::Instantiate("Prefabs/Runner");
    // The prefab has a single child, so the front one is "Model". A further call to this method
    // points runner and model at the newest instance; the earlier one is not removed here.
    model = runner->GetNode().Children().front();
    return *runner->GetComponent<Animator>();
  }

  // Must stay above rt, which is a reference into it; members are initialised in the order they
  // are declared.
  Testing::TestRuntime env;
  Runtime& rt = env.runtime;
  SceneObject* runner = nullptr;
  Node* model = nullptr;
};

// Idle holds still; "Lift" raises the model, then moves it forward, then holds.
const std::string LiftFields = R"(
  "_clips": [
    {"name": "Rest", "length": 1, "curves": [{"target": "Model", "property": "position",
      "keys": [{"time": 0, "value": [0, 1, 0]}]}]},
    {"name": "Lift", "curves": [{"target": "Model", "property": "position",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}, {"time": 1, "value": [0, 1, 2]}]}]}],
  "_states": [{"name": "Idle", "clip": "Rest", "loop": true}, {"name": "Lift", "clip": "Lift"}],
  "_transitions": [{"trigger": "Lift", "to": "Lift"}])";

TEST_F(AnimatorTest, TriggerStartsTheStateAndItsClipPlaysAtExactFrameTimes) {
  Animator& animator = Spawn(LiftFields);
  // Idle plays first, so the row times below must be counted from the trigger and not from the
  // spawn.
  rt.RunFrames(5);
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetTrigger("Lift");

  struct Row {
    int frames;  // since the trigger
    Vec3 position;
  };
  // In the first half second y climbs from 0 to 1, which is 2 per second: one frame gives 2/60 and
  // 15 frames (0.25 s) give 0.5. In the second half z goes from 0 to 2, so 45 frames (0.75 s) give
  // 1. From 60 frames on the last key holds.
  const Row rows[] = {
      {1, {0, 2 * Frame, 0}},  // entered and advanced in the same frame
      {15, {0, 0.5f, 0}},     {30, {0, 1, 0}}, {45, {0, 1, 1}},
      {60, {0, 1, 2}},        {90, {0, 1, 2}},  // holds the last pose
  };
  int run = 0;
  for (const Row& row : rows) {
    // Row times are totals, so only the difference is run: 1 frame, then 14, then 15. The rows
    // must stay in ascending order.
    rt.RunFrames(row.frames - run);
    run = row.frames;
    EXPECT_TRUE(animator.IsInState("Lift"));
    const Vec3 p = model->LocalPosition();
    EXPECT_NEAR(p.y, row.position.y, 1e-5f) << "after " << row.frames << " frames";
    EXPECT_NEAR(p.z, row.position.z, 1e-5f) << "after " << row.frames << " frames";
  }
  // After 90 frames the time stands at 1 and not 1.5: a state without a next one stops at the end
  // of its clip. "Lift" gives no length, so the 1 s comes from its last key.
  EXPECT_FLOAT_EQ(animator.StateTime(), 1.0f);
}

TEST_F(AnimatorTest, RotationAndScaleCurvesAndTheirRestAfterTheStateEnds) {
  Animator& animator = Spawn(R"(
    "_clips": [
      {"name": "Still", "length": 1},
      {"name": "Turn", "curves": [
        {"target": "Model", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
        {"target": "Model", "property": "scale", "interpolation": "smooth",
         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]}],
    "_states": [{"name": "Idle", "clip": "Still", "loop": true}, {"name": "Turn", "clip": "Turn", "next": "Idle"}],
    "_transitions": [{"trigger": "Turn", "to": "Turn"}])");
  // Set before any frame has run, yet the very first frame already plays "Turn"; that is why 30
  // frames bring it to exactly 0.5 s.
  animator.SetTrigger("Turn");
  rt.RunFrames(30);
  // Halfway through the second, 0 to 90 degrees has reached 45. The angle between the two
  // rotations is compared, which does not depend on the sign of a quaternion.
  EXPECT_LT(Math::Angle(model->LocalRotation(), Math::Euler(0, 45, 0)), 0.01f);
  // Smoothstep is 3t² - 2t³, which at t = 0.5 is 0.75 - 0.25 = 0.5, so the scale is 1 + 0.5 * 2 =
  // 2.
  EXPECT_NEAR(model->LocalScale().x, 2.0f, 1e-5f);  // smoothstep at half time
  // 61 frames in total, one past the end of "Turn". The clip of Idle has no curves, so nothing in
  // it would overwrite the turned and scaled pose; the animator has to put the rest values back
  // itself, and the checks below ask for exact equality.
  rt.RunFrames(31);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_EQ(model->LocalRotation(), Math::Identity());
  EXPECT_EQ(model->LocalScale(), Vec3(1.0f));
  EXPECT_EQ(model->LocalPosition(), Vec3(0, 1, 0));  // never animated, never touched
}

TEST_F(AnimatorTest, SpeedScalesClipTime) {
  struct Row {
    float animatorSpeed;
    // Also the name of the state it leads to, which the check after the run relies on.
    const char* trigger;
    int frames;
    float expectedTime;
  };
  // The expected time is frames * Frame * animator speed * state speed, with a negative speed
  // counted as 0. For "Fast" that is 30 frames * 0.5 * 2, the same as 30 frames at normal speed.
  // The 10 s clip is long enough that no row reaches its end.
  const Row rows[] = {
      {1.0f, "Normal", 30, 30 * Frame}, {0.5f, "Normal", 30, 15 * Frame}, {2.0f, "Normal", 15, 30 * Frame},
      {0.0f, "Normal", 30, 0.0f},       {-1.0f, "Normal", 30, 0.0f},  // does not run backwards
      {0.5f, "Fast", 30, 30 * Frame},                                 // the state's own speed multiplies
  };
  for (const Row& row : rows) {
    Animator& animator = Spawn(R"(
      "_clips": [{"name": "Long", "length": 10}],
      "_states": [{"name": "Idle", "clip": "Long"}, {"name": "Normal", "clip": "Long"},
                  {"name": "Fast", "clip": "Long", "speed": 2}],
      "_transitions": [{"trigger": "Normal", "to": "Normal"}, {"trigger": "Fast", "to": "Fast"}])");
    animator.SetSpeed(row.animatorSpeed);
    animator.SetTrigger(row.trigger);
    rt.RunFrames(row.frames);
    // Holds for speeds 0 and -1 too: a stopped animator still takes its transitions, only the clip
    // time stands still.
    EXPECT_TRUE(animator.IsInState(row.trigger));
    EXPECT_NEAR(animator.StateTime(), row.expectedTime, 1e-6f) << row.trigger << " at speed " << row.animatorSpeed;
  }
}

// 15 frames bring y to 0.5, and the 20 paused frames must add nothing; if they ran, the clip would
// be at 0.58 s and y already at 1. After resuming, 15 more frames reach 0.5 s, where y is 1.
TEST_F(AnimatorTest, PausingWithSpeedZeroFreezesThePoseAndResumingGoesOn) {
  Animator& animator = Spawn(LiftFields);
  animator.SetTrigger("Lift");
  rt.RunFrames(15);
  animator.SetSpeed(0.0f);
  rt.RunFrames(20);
  EXPECT_NEAR(model->LocalPosition().y, 0.5f, 1e-5f);
  animator.SetSpeed(1.0f);
  rt.RunFrames(15);
  EXPECT_NEAR(model->LocalPosition().y, 1.0f, 1e-5f);
}

// The events are listed out of time order, "end" first, while the tests expect them to fire by
// time. "Marked" neither loops nor has a next state, so the clip stops at its end and its last
// event can fire just once.
const std::string MarkedFields = R"(
  "_clips": [
    {"name": "Wait", "length": 1},
    {"name": "Marked", "length": 1, "events": [
      {"time": 1, "function": "Mark", "parameter": "end"},
      {"time": 0, "function": "Mark", "parameter": "start"},
      {"time": 0.5, "function": "Mark", "parameter": "half"},
      {"time": 0.05, "function": "Early", "parameter": "a"},
      {"time": 0.1, "function": "Early", "parameter": "b"},
      {"time": 0.15, "function": "Early", "parameter": "c"}]}],
  "_states": [{"name": "Idle", "clip": "Wait", "loop": true}, {"name": "Marked", "clip": "Marked"}],
  "_transitions": [{"trigger": "Go", "to": "Marked"}])";
// Begins with a comma because Spawn appends it straight after the animator's object. Adding the
// string to itself gives two recorders.
const std::string Recorder = R"(, {"type": "TestAnimationEventRecorder"})";

TEST_F(AnimatorTest, EventsFireOnceOnTheFrameThatReachesTheirTime) {
  Animator& animator = Spawn(MarkedFields, Recorder);
  auto& recorder = *runner->GetComponent<EventRecorder>();
  rt.RunFrames(2);
  animator.SetTrigger("Go");
  // The trigger is taken in the next frame to run, whose number is one above the current count.
  const std::int64_t entered = Time::FrameCount() + 1;
  // Twice the length of the clip, so an event that fired again while the last pose is held would
  // show up in the lists below.
  rt.RunFrames(120);
  std::vector<std::string> marks;
  for (const auto& c : recorder.calls) {
    if (c.function == "Mark") marks.push_back(c.parameter);
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"start", "half", "end"}));
  // 0 s on the entering frame, 0.5 s 30 frames and 1 s 60 frames of 1/60 s later.
  EXPECT_EQ(recorder.Frames("Mark"), (std::vector<std::int64_t>{entered, entered + 29, entered + 59}));
}

TEST_F(AnimatorTest, AFrameThatJumpsPastEventsFiresEachOnceInOrder) {
  Animator& animator = Spawn(MarkedFields, Recorder);
  auto& recorder = *runner->GetComponent<EventRecorder>();
  rt.RunFrames(1);
  animator.SetTrigger("Go");
  // A single frame of 0.2 s steps over 0.05, 0.1 and 0.15 at once. It also enters the state, so
  // "Mark" at time 0 fires first and takes calls[0]; the "Early" events start at index 1.
  rt.RunFrame(0.2);
  ASSERT_EQ(recorder.Count("Early"), 3);
  EXPECT_EQ(recorder.calls[1].parameter, "a");
  EXPECT_EQ(recorder.calls[2].parameter, "b");
  EXPECT_EQ(recorder.calls[3].parameter, "c");
  // Three copies of one frame number: all three events belong to the long frame.
  EXPECT_EQ(recorder.Frames("Early"), std::vector<std::int64_t>(3, Time::FrameCount()));
  // The clip moves on to about 0.37 s, and the events already passed must not fire again.
  rt.RunFrames(10);
  EXPECT_EQ(recorder.Count("Early"), 3);
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsEveryLoop) {
  Spawn(R"(
    "_clips": [{"name": "Step", "length": 0.5, "events": [
      {"time": 0, "function": "Start"}, {"time": 0.25, "function": "Half"}, {"time": 0.5, "function": "End"}]}],
    "_states": [{"name": "Run", "clip": "Step", "loop": true}])",
        Recorder);
  auto& recorder = *runner->GetComponent<EventRecorder>();
  rt.RunFrames(120);  // four loops
  // The loop lasts 0.5 s or 30 frames, and 0.25 s is reached on its 15th frame, so the event comes
  // at 15 and then every 30 frames.
  EXPECT_EQ(recorder.Frames("Half"), (std::vector<std::int64_t>{15, 45, 75, 105}));
  EXPECT_EQ(recorder.Frames("End"), (std::vector<std::int64_t>{30, 60, 90, 120}));
  // A loop starts on the frame the previous one ends.
  EXPECT_EQ(recorder.Frames("Start"), (std::vector<std::int64_t>{1, 30, 60, 90, 120}));
}

TEST_F(AnimatorTest, AClipThatEndsGoesToItsNextStateAndFinishEventCallsBack) {
  Animator& animator = Spawn(R"(
    "_clips": [{"name": "Wait", "length": 1},
               {"name": "Tap", "length": 0.5, "events": [{"time": 0.5, "function": "OnFinishAnimation", "parameter": "Tap"}]}],
    "_states": [{"name": "Idle", "clip": "Wait", "loop": true}, {"name": "Touch", "clip": "Tap", "next": "Idle"}],
    "_transitions": [{"from": "Idle", "trigger": "Touch", "to": "Touch"}])",
                             R"(, {"type": "TestFinishCallback"})");
  std::vector<std::string> finished;
  runner->GetComponent<FinishCallback>()->callback = [&](const std::string& p) { finished.push_back(p); };
  animator.SetTrigger("Touch");
  // 29 frames are 0.483 s, one frame short of the end, so neither the state change nor the event
  // may have happened yet.
  rt.RunFrames(29);
  EXPECT_TRUE(animator.IsInState("Touch"));
  EXPECT_TRUE(finished.empty());
  // The clip ends on the 30th frame; the 31st gives Idle a time above zero to check. The event at
  // exactly the clip's length must still fire although the state is left there.
  rt.RunFrames(2);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_EQ(finished, std::vector<std::string>{"Tap"});
  // The time past the end carries into the next state.
  EXPECT_NEAR(animator.StateTime(), 31 * Frame - 0.5f, 1e-6f);
}

// Idle -> Run on "Run" from anywhere; Run -> Idle on "Stop"; Run restarts on "Again".
const std::string RunStopFields = R"(
  "_clips": [{"name": "Long", "length": 10}],
  "_states": [{"name": "Idle", "clip": "Long", "loop": true}, {"name": "Run", "clip": "Long", "loop": true}],
  "_transitions": [{"from": "Run", "trigger": "Stop", "to": "Idle"}, {"trigger": "Run", "to": "Run"},
                   {"trigger": "Again", "to": "Run", "restart": true}])";

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesItUnlessReset) {
  for (const bool reset : {false, true}) {
    Animator& animator = Spawn(RunStopFields);
    animator.SetTrigger("Stop");  // Idle has no way out on "Stop"
    // Three frames without a matching transition show that an unused trigger stays set and does
    // not expire.
    rt.RunFrames(3);
    EXPECT_TRUE(animator.IsInState("Idle"));
    if (reset) animator.ResetTrigger("Stop");
    // Triggers can be set by name or by hash; here one is set each way and both must work on the
    // same transitions.
    animator.SetTrigger(Animator::StringToHash("Run"));
    // Moves Idle to Run. The waiting "Stop" now has a way out but is not used within the same
    // frame, so the state can be seen as Run here.
    rt.RunFrames(1);
    EXPECT_TRUE(animator.IsInState("Run"));
    rt.RunFrames(1);
    // In the second frame a kept "Stop" leads back to Idle, while after the reset Run goes on
    // playing.
    EXPECT_EQ(animator.IsInState("Idle"), !reset) << (reset ? "after a reset" : "kept");
  }
}

TEST_F(AnimatorTest, ATriggerToThePlayingStateIsUsedUpWithoutRestartUnlessAsked) {
  Animator& animator = Spawn(RunStopFields);
  animator.SetTrigger("Run");
  rt.RunFrames(10);
  animator.SetTrigger("Run");
  rt.RunFrames(1);
  // The time runs on to 11 frames; a restart would have left it at one frame.
  EXPECT_NEAR(animator.StateTime(), 11 * Frame, 1e-6f);
  animator.SetTrigger("Stop");
  // The first frame goes to Idle on "Stop". The second is there because a leftover "Run" would be
  // taken then and lead away from Idle again.
  rt.RunFrames(2);
  EXPECT_TRUE(animator.IsInState("Idle")) << "a used-up \"Run\" must not linger";
  animator.SetTrigger("Run");
  rt.RunFrames(10);
  animator.SetTrigger("Again");
  rt.RunFrames(1);
  // The restart sets the time to zero and the same frame then advances it, leaving one frame and
  // not zero.
  EXPECT_NEAR(animator.StateTime(), Frame, 1e-6f);
}

TEST_F(AnimatorTest, UnknownTriggersAreReportedOnceAndOtherwiseIgnored) {
  Animator& animator = Spawn(RunStopFields);
  rt.RunFrames(1);
  const std::string state = animator.CurrentStateName();
  LogCapture log;
  // The same unknown trigger is set three times by name and three times by hash. Each way is
  // reported once, with its own wording, since a bare hash cannot be turned back into a name.
  for (int i = 0; i < 3; ++i) {
    animator.SetTrigger("Jump");
    animator.SetTrigger(Animator::StringToHash("Jump"));
    rt.RunFrames(1);
  }
  // A different name gets its own warning. No frame runs after this call, so the warning must come
  // from SetTrigger itself.
  animator.SetTrigger("Dive");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Runner': no transition uses the trigger \"Jump\""), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no transition uses a trigger with hash"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no transition uses the trigger \"Dive\""), 1);
  EXPECT_EQ(animator.CurrentStateName(), state);
}

TEST_F(AnimatorTest, StringToHashIsStableFnv1a) {
  // Needs the function to be constexpr. The 32-bit hash is returned as a signed number: 0xbf9cf968
  // is 3214735720, and less 2^32 that is -1080231576.
  static_assert(Animator::StringToHash("foobar") == -1080231576);  // 0xbf9cf968
  struct Row {
    const char* name;
    std::int32_t hash;
  };
  for (const Row& row : {Row{"", -2128831035}, Row{"a", -468965076}, Row{"Run", -1923619222}, Row{"Idle", 1168775091},
                         Row{"SwipeLeft", -540157612}}) {
    // "a", for instance, hashes to 0xe40c292c, or 3826002220 unsigned, which reads as -468965076.
    // Any change to the constants or to the order of xor and multiply shows up in these values.
    EXPECT_EQ(Animator::StringToHash(row.name), row.hash) << row.name;
  }
}

TEST_F(AnimatorTest, ReactivatingClearsTriggersAndReturnsToTheEntryState) {
  Animator& animator = Spawn(std::string(R"("_entryState": "Idle",)") + LiftFields);
  animator.SetTrigger("Lift");
  // Stops a third of a second into "Lift", so both the state and the pose differ from the entry
  // state when the object is switched off.
  rt.RunFrames(20);
  runner->SetActive(false);
  rt.RunFrames(1);
  runner->SetActive(true);
  // Checked before another frame runs: switching the object on is enough to be back in the entry
  // state.
  EXPECT_TRUE(animator.IsInState("Idle"));
  // One frame lets Idle write its pose, which puts the model back at its resting height.
  rt.RunFrames(1);
  EXPECT_EQ(model->LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(AnimatorTest, ProceduralClipsGetTimeRestPoseAndParameters) {
  // The clip is registered while static objects are initialised. If that failed, the template
  // below would name an unknown clip, so the test stops here with a clearer cause.
  ASSERT_TRUE(slideRegistered);
  Animator& animator = Spawn(R"(
    "_clips": [{"name": "Bob", "procedural": "Bob", "target": "Model", "length": 0.5,
                "parameters": {"offset": [0, 0.2, 0]}},
               {"name": "Spin", "procedural": "Spin", "target": "Model", "length": 4, "parameters": {"degreesPerSecond": 90}},
               {"name": "Slide", "procedural": "TestSlide", "target": "Model", "length": 2, "parameters": {"rate": 3}}],
    "_states": [{"name": "Run", "clip": "Bob", "loop": true}, {"name": "Spin", "clip": "Spin"},
                {"name": "Slide", "clip": "Slide"}],
    "_transitions": [{"trigger": "Spin", "to": "Spin"}, {"trigger": "Slide", "to": "Slide"}])");
  struct Row {
    int frames;  // in Run, from spawn
    float y;
  };
  int run = 0;
  // 1 + 0.2 * (1 - cos(2 pi t / 0.5)) / 2, t since the start of the loop.
  for (const Row& row : {Row{10, 1.15f}, Row{15, 1.2f}, Row{30, 1.0f}, Row{40, 1.15f}, Row{45, 1.2f}}) {
    // The row times are totals from the spawn; each round runs just the frames still missing.
    rt.RunFrames(row.frames - run);
    run = row.frames;
    // At 10 frames t is 1/6 s, a third of the period: cos(120°) = -0.5, so y = 1 + 0.2 * 1.5 / 2 =
    // 1.15. At 15 frames the cosine is -1 and y peaks at 1.2. At 40 frames the second loop is 10
    // frames in and gives 1.15 again.
    EXPECT_NEAR(model->LocalPosition().y, row.y, 1e-5f) << row.frames;
  }

  animator.SetTrigger("Spin");
  // 0.5 s at 90 degrees per second makes 45 degrees.
  rt.RunFrames(30);
  EXPECT_EQ(model->LocalPosition(), Vec3(0, 1, 0));  // the bob's position rests again
  EXPECT_LT(Math::Angle(model->LocalRotation(), Math::Euler(0, 45, 0)), 0.01f);
  animator.SetTrigger("Slide");
  rt.RunFrames(30);
  // 0.5 s at rate 3. The rotation check that follows shows that the slide builds on the rest pose
  // and not on the pose the spin left behind.
  EXPECT_NEAR(model->LocalPosition().x, 1.5f, 1e-5f);
  EXPECT_EQ(model->LocalRotation(), Math::Identity());
}

TEST_F(AnimatorTest, EventReceiversMustBeEnabledAndUnclaimedEventsAreReportedOnce) {
  LogCapture log;
  Spawn(R"(
    "_clips": [{"name": "Step", "length": 0.5, "events": [{"time": 0.25, "function": "Half"},
                                                          {"time": 0.3, "function": "Unclaimed"}]}],
    "_states": [{"name": "Run", "clip": "Step", "loop": true}])",
        Recorder + Recorder);
  auto recorders = runner->GetComponents<EventRecorder>();
  // Both recorders sit on the same object and differ only in this flag, so a difference in their
  // counts can come from nothing else.
  recorders[1]->SetEnabled(false);
  rt.RunFrames(60);
  // 60 frames are two loops, and the event fires in both.
  EXPECT_EQ(recorders[0]->Count("Half"), 2);
  EXPECT_EQ(recorders[1]->Count("Half"), 0);
  // "Unclaimed" also comes up twice, refused by the enabled recorder and not offered successfully
  // to the disabled one, yet the warning appears once.
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "Animator on 'Runner': no component takes the event \"Unclaimed\" of clip \"Step\""),
      1);
}

TEST_F(AnimatorTest, AnEventMaySetATriggerForTheNextFrame) {
  Animator& animator = Spawn(MarkedFields, Recorder);
  auto& recorder = *runner->GetComponent<EventRecorder>();
  // Sets a trigger from within the event call, while the animator is still working on the current
  // frame. The transition on "Go" has no "from", so it applies in "Marked" as well.
  recorder.onCall = [&](std::string_view function) {
    if (function == "Early") animator.SetTrigger("Go");
  };
  animator.SetTrigger("Go");
  rt.RunFrames(3);  // "Early" a at 0.05 s
  EXPECT_EQ(recorder.Count("Early"), 1);
  rt.RunFrames(1);  // restarted? no: "Go" to the playing state without "restart" is used up
  // A restart would leave the time at one frame; four frames show that the trigger set during the
  // event was taken without disturbing the clip.
  EXPECT_NEAR(animator.StateTime(), 4 * Frame, 1e-6f);
}

// Every problem in the fields is an AssetError naming the field and what is wrong with it.
struct FieldErrorCase {
  // Not read by the test body; it serves to label the case. gtest wants such names unique and made
  // of letters, digits or underscores.
  const char* name;
  // Pasted after the "type" entry, so it must be a valid JSON fragment without a comma at either
  // end.
  const char* fields;
  // The top-level field, even when the fault is deep inside it: a bad key time is still reported
  // under "_clips".
  const char* field;
  // Searched for within the message, so it may be just a part of it, such as the start of a list
  // of known keys.
  const char* problem;
};

// Each case sets up its own runtime in the test body and does not use the fixture above, whose
// Spawn expects the prefab to load.
class AnimatorFieldErrors : public ::testing::TestWithParam<FieldErrorCase> {};

TEST_P(AnimatorFieldErrors, NameTheFieldAndTheProblem) {
  const FieldErrorCase& c = GetParam();
  Testing::TestRuntime env;
  // The child "Model" is there so that a target such as "Model/Arm" fails because of its last part
  // only.
  env.assets.Write("Prefabs/Bad.json", std::string(R"({"name": "Bad", "components": [{"type": "Animator", )") +
                                           c.fields + R"(}], "children": [{"name": "Model"}]})");
  // Caught by hand because the text of the error is what matters. FAIL returns from the test, so
  // accepted fields never reach the checks further down.
  try {
    Templates::Instantiate("Prefabs/Bad");
    FAIL() << "accepted: " << c.fields;
  } catch (const AssetError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(std::string("component Animator: field '") + c.field + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  }
  // The error must not leave a half-read Animator in the scene.
  EXPECT_EQ(env.runtime.Graph().FindFirst<Animator>(), nullptr);
}

// Each row keeps the rest of its fields valid, so the fault under test is the one reported; the
// state and transition rows carry a proper clip for that reason. The value 1e39 fits a double but
// lies above the largest float, about 3.4e38, so it has to be refused before it is narrowed.
// Messages quote positions counted from 0, and a changed wording in the reader has to be matched
// here.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorFieldErrors,
    ::testing::Values(
        FieldErrorCase{"SpeedNotANumber", R"("_speed": "fast")", "_speed", "expected a number"},
        FieldErrorCase{"SpeedBeyondFloat", R"("_speed": 1e39)", "_speed", "is 1e+39, beyond the range of a float"},
        FieldErrorCase{"ClipLengthBeyondFloat", R"("_clips": [{"name": "A", "length": 1e39}])", "_clips",
                       "clip 0 \"A\": \"length\" is 1e+39, beyond the range of a float"},
        FieldErrorCase{"KeyTimeBeyondFloat", R"("_clips": [{"name": "A", "curves": [{"property": "position",
                         "keys": [{"time": 1e39, "value": [0, 0, 0]}]}]}])",
                       "_clips", "key 0: \"time\" is 1e+39, beyond the range of a float"},
        FieldErrorCase{"KeyValueBeyondFloat", R"("_clips": [{"name": "A", "curves": [{"property": "position",
                         "keys": [{"time": 1, "value": [0, -1e39, 0]}]}]}])",
                       "_clips", "key 0: \"value\" element 1 is -1e+39, beyond the range of a float"},
        FieldErrorCase{"ProceduralParameterBeyondFloat",
                       R"("_clips": [{"name": "A", "procedural": "Bob", "length": 1, "parameters": {"period": 1e39}}])",
                       "_clips", "parameter \"period\" is 1e+39, beyond the range of a float"},
        FieldErrorCase{
            "ProceduralOffsetBeyondFloat",
            R"("_clips": [{"name": "A", "procedural": "Bob", "length": 1, "parameters": {"offset": [1e39, 0, 0]}}])",
            "_clips", "parameter \"offset\" element 0 is 1e+39"},
        FieldErrorCase{"ClipsNotAnArray", R"("_clips": {})", "_clips", "expected an array"},
        FieldErrorCase{"ClipWithoutName", R"("_clips": [{"length": 1}])", "_clips",
                       "clip 0: \"name\" is required but missing"},
        FieldErrorCase{"ClipWithUnknownKey", R"("_clips": [{"name": "A", "lenght": 1}])", "_clips",
                       "clip 0 \"A\": unknown key \"lenght\" (it has \"name\", \"length\""},
        FieldErrorCase{"KeyedClipWithTarget", R"("_clips": [{"name": "A", "length": 1, "target": "Model"}])", "_clips",
                       "\"target\" and \"parameters\" belong to procedural clips"},
        FieldErrorCase{"ClipWithoutLength", R"("_clips": [{"name": "A"}])", "_clips",
                       "clip 0 \"A\": needs a \"length\" above 0"},
        FieldErrorCase{"ClipNameTwice", R"("_clips": [{"name": "A", "length": 1}, {"name": "A", "length": 2}])",
                       "_clips", "clip 1: the name \"A\" is used twice"},
        FieldErrorCase{
            "CurveOfUnknownProperty", R"("_clips": [{"name": "A", "curves": [{"property": "color", "keys": []}]}])",
            "_clips",
            "clip 0 \"A\": curve 0: \"property\" must be \"position\", \"rotation\" or \"scale\", got \"color\""},
        FieldErrorCase{"CurveOfUnknownInterpolation",
                       R"("_clips": [{"name": "A", "curves": [{"property": "scale", "interpolation": "cubic",
                         "keys": [{"time": 0, "value": [1, 1, 1]}]}]}])",
                       "_clips", "\"interpolation\" must be \"linear\" or \"smooth\""},
        FieldErrorCase{"KeysOutOfOrder", R"("_clips": [{"name": "A", "curves": [{"property": "position",
                         "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 1, 0]}]}]}])",
                       "_clips", "clip 0 \"A\": curve 0: key 1 at time 0.2 does not come after key 0 at time 0.5"},
        FieldErrorCase{
            "KeyValueOfTwoNumbers",
            R"("_clips": [{"name": "A", "curves": [{"property": "position", "keys": [{"time": 1, "value": [0, 0]}]}]}])",
            "_clips", "curve 0: key 0: \"value\" must be an array of 3 numbers"},
        FieldErrorCase{"CurveTargetNotAChild",
                       R"("_clips": [{"name": "A", "curves": [{"target": "Model/Arm", "property": "position",
                         "keys": [{"time": 1, "value": [0, 0, 0]}]}]}])",
                       "_clips", "clip 0 \"A\": curve 0: target \"Model/Arm\" is not a child of 'Bad'"},
        FieldErrorCase{"UnknownProceduralClip", R"("_clips": [{"name": "A", "procedural": "Moonwalk", "length": 1}])",
                       "_clips", "no procedural clip is registered as \"Moonwalk\" (registered: Bob, Spin"},
        FieldErrorCase{"UnknownProceduralParameter",
                       R"("_clips": [{"name": "A", "procedural": "Bob", "length": 1, "parameters": {"height": 2}}])",
                       "_clips", "\"Bob\" has no parameter \"height\" (it has: offset, period)"},
        FieldErrorCase{
            "ProceduralParameterNotANumber",
            R"("_clips": [{"name": "A", "procedural": "Bob", "length": 1, "parameters": {"period": [1, 2, 3]}}])",
            "_clips", "parameter \"period\" must be a number"},
        FieldErrorCase{"ProceduralClipWithoutLength", R"("_clips": [{"name": "A", "procedural": "Bob"}])", "_clips",
                       "a procedural clip needs a \"length\""},
        FieldErrorCase{"EventOutsideTheClip",
                       R"("_clips": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}])", "_clips",
                       "clip 0 \"A\": event 0: \"time\" 2 lies outside the clip (0 to 1 s)"},
        FieldErrorCase{"EventWithoutFunction", R"("_clips": [{"name": "A", "length": 1, "events": [{"time": 0.5}]}])",
                       "_clips", "event 0: \"function\" is required but missing"},
        FieldErrorCase{"StateOfUnknownClip",
                       R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "B"}])", "_states",
                       "state 0 \"S\": \"clip\" names clip \"B\", which is not in _clips"},
        FieldErrorCase{
            "StateWithUnknownNext",
            R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "A", "next": "T"}])",
            "_states", "state 0 \"S\": \"next\" names state \"T\", which is not in _states"},
        FieldErrorCase{"LoopingStateWithNext", R"("_clips": [{"name": "A", "length": 1}],
                          "_states": [{"name": "S", "clip": "A", "loop": true, "next": "S"}])",
                       "_states", "a looping state has no \"next\""},
        FieldErrorCase{
            "NegativeStateSpeed",
            R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "A", "speed": -1}])",
            "_states", "\"speed\" must not be negative"},
        FieldErrorCase{
            "StateSpeedBeyondFloat",
            R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "A", "speed": 1e39}])",
            "_states", "state 0 \"S\": \"speed\" is 1e+39, beyond the range of a float"},
        FieldErrorCase{"TransitionToUnknownState",
                       R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "A"}],
                          "_transitions": [{"trigger": "Go", "to": "Run"}])",
                       "_transitions", "transition 0: \"to\" names state \"Run\", which is not in _states"},
        FieldErrorCase{"TransitionWithoutTrigger",
                       R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "A"}],
                          "_transitions": [{"to": "S"}])",
                       "_transitions", "transition 0: \"trigger\" is required but missing"},
        FieldErrorCase{"UnknownEntryState",
                       R"("_clips": [{"name": "A", "length": 1}], "_states": [{"name": "S", "clip": "A"}],
                          "_entryState": "Run")",
                       "_entryState", "names state \"Run\", which is not in _states"},
        FieldErrorCase{"UnknownField", R"("_stats": [])", "_stats", "is not a field of this component"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace Engine
