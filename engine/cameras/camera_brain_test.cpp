/*
 * Runs whole frames and then compares the camera object's pose and field of view with values
 * worked out by hand. The fixture supplies a camera with a brain, AddVcam places virtual cameras,
 * and a change of priority or enabled state triggers the switch under test. The frame that sees a
 * switch counts no time towards the blend, so n frames after a change show the blend at (n - 1) /
 * 60 seconds. The last tests load JSON instead, for the fields read and for the errors that bad
 * ones give.
 */
#include "engine/cameras/camera_brain.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// The frame counts and weights expected below rest on RunFrames advancing time by this much per
// frame.
constexpr float Frame = 1.0f / 60.0f;

// Restates the brain's curve for the one row whose weight is not a round number: at 59/60 it gives
// about 0.9992.
float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

class CameraBrainTest : public ::testing::Test {
 protected:
  // Runs after the member initializers, so the brain is added before the Camera. That is early
  // enough, because Start looks for the Camera only once frames run.
  CameraBrainTest() { cameraObject.AddComponent<Camera>(); }

  // The yaw is in degrees about the y axis. Between cameras of equal priority the one added later
  // wins, having been enabled later.
  VirtualCamera& AddVcam(const char* name, int priority, const Vec3& position, float yaw = 0.0f, float fov = 60.0f) {
    VirtualCamera& v = World::Create(name).AddComponent<VirtualCamera>();
    v.SetPriority(priority);
    v.GetNode().SetPose(position, Math::Euler(0, yaw, 0));
    v.SetFieldOfView(fov);
    return v;
  }
  Vec3 CameraPosition() const { return cameraObject.GetNode().Position(); }
  Quat CameraRotation() const { return cameraObject.GetNode().Rotation(); }
  float CameraFov() const { return cameraObject.GetComponent<Camera>()->FieldOfView(); }

  // Stays the first member: the initializers below run in this order, and they already create
  // objects in the world.
  Testing::TestRuntime env;
  Runtime& rt = env.runtime;
  SceneObject& cameraObject = World::Create("Main Camera");
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
};

TEST_F(CameraBrainTest, TheHighestPriorityActiveEnabledCameraIsLive) {
  AddVcam("Low", 10, {1, 0, 0});
  VirtualCamera& high = AddVcam("High", 20, {2, 0, 0});
  // This camera and the next both outrank High, so High can win only if disabled and inactive ones
  // are passed over.
  AddVcam("Disabled", 30, {3, 0, 0}).SetEnabled(false);
  AddVcam("Inactive", 40, {4, 0, 0}).Owner().SetActive(false);
  rt.RunFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &high);
  EXPECT_EQ(CameraPosition(), Vec3(2, 0, 0));
  EXPECT_FALSE(brain.IsBlending()) << "the first live camera is a cut";
}

TEST_F(CameraBrainTest, ATieGoesToTheCameraEnabledLast) {
  // With a cut the position can be checked on the frame of the change; a blend would still show
  // the old view there.
  brain.SetDefaultBlend({CameraBlend::Kind::Cut, 0.0f});
  VirtualCamera& first = AddVcam("First", 10, {1, 0, 0});
  VirtualCamera& second = AddVcam("Second", 10, {2, 0, 0});
  rt.RunFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &second);
  // Turning First off and on gives it a newer activation order than Second, which alone reverses
  // the tie.
  first.SetEnabled(false);
  first.SetEnabled(true);
  rt.RunFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &first);
  EXPECT_EQ(CameraPosition(), Vec3(1, 0, 0));
}

// One row of the blend table. For a blend of 1 s, 16 frames mean 15/60 s elapsed, t = 0.25 and a
// weight of 0.15625.
struct BlendCase {
  const char* name;
  CameraBlend blend;
  int frames;  // run since the priority change; the first of them sees the change
  float weight;
  bool blending;
};

class CameraBrainBlend : public CameraBrainTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CameraBrainBlend, BlendsPositionRotationAndFieldOfViewByTheEasedWeight) {
  const BlendCase& c = GetParam();
  AddVcam("From", 10, {0, 0, 0}, 0.0f, 40.0f);
  VirtualCamera& to = AddVcam("To", 5, {10, 0, 0}, 90.0f, 80.0f);
  // Makes From live first. Without this frame, To would be the first live camera and would cut
  // whatever the blend says.
  rt.RunFrames(1);
  brain.SetDefaultBlend(c.blend);
  to.SetPriority(50);
  rt.RunFrames(c.frames);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &to);
  EXPECT_EQ(brain.IsBlending(), c.blending);
  // A weight of 0.15625 puts x at 1.5625, the field of view at 46.25 and the yaw at 14.0625
  // degrees.
  EXPECT_NEAR(CameraPosition().x, 10.0f * c.weight, 1e-4f);
  EXPECT_NEAR(CameraFov(), 40.0f + 40.0f * c.weight, 1e-4f);
  // Slerp between two yaws about the same axis turns at an even rate, so the angle is proportional
  // to the weight. A yaw turns +z into (sin, 0, cos).
  const float yaw = glm::radians(90.0f * c.weight);
  const Vec3 forward = CameraRotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, std::sin(yaw), 1e-4f);
  EXPECT_NEAR(forward.z, std::cos(yaw), 1e-4f);
}

using Kind = CameraBlend::Kind;
// Frames 60 and 61 lie on either side of the end of a 1 s blend: 59/60 s still blends, 60/60 s is
// finished. CutAtOnce has a duration and ZeroDurationCuts has the easing style, so each reason for
// a cut is tested without the other.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraBrainBlend,
    ::testing::Values(
        BlendCase{"CutAtOnce", {Kind::Cut, 1.0f}, 1, 1.0f, false},
        BlendCase{"EaseStartsAtZero", {Kind::EaseInOut, 1.0f}, 1, 0.0f, true},
        BlendCase{"EaseAQuarterIn", {Kind::EaseInOut, 1.0f}, 16, 0.15625f, true},  // a quarter of the time
        BlendCase{"EaseHalfway", {Kind::EaseInOut, 1.0f}, 31, 0.5f, true},         // half the time
        BlendCase{"EaseLastFrame", {Kind::EaseInOut, 1.0f}, 60, Smoothstep(59 * Frame), true},
        BlendCase{"EaseEndsAfterOneSecond", {Kind::EaseInOut, 1.0f}, 61, 1.0f, false},  // exactly 1 s after the change
        BlendCase{"HalfSecondHalfway", {Kind::EaseInOut, 0.5f}, 16, 0.5f, true},
        BlendCase{"HalfSecondEnds", {Kind::EaseInOut, 0.5f}, 31, 1.0f, false},
        BlendCase{"ZeroDurationCuts", {Kind::EaseInOut, 0.0f}, 1, 1.0f, false}),
    Engine::Testing::CaseName{});

// From 350 to 10 degrees is 20 degrees through 0, so the halfway view looks along +z. The long way
// round would pass 180 degrees and give z = -1.
TEST_F(CameraBrainTest, RotationBlendsTheShortWayRound) {
  AddVcam("From", 10, {0, 0, 0}, 350.0f);
  VirtualCamera& to = AddVcam("To", 5, {0, 0, 0}, 10.0f);
  rt.RunFrames(1);
  brain.SetDefaultBlend({Kind::EaseInOut, 1.0f});
  to.SetPriority(50);
  rt.RunFrames(31);
  const Vec3 forward = CameraRotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
}

TEST_F(CameraBrainTest, TheOutgoingCameraIsFollowedWhileTheBlendRuns) {
  SceneObject& runner = World::Create("Runner");
  VirtualCamera& tracking = AddVcam("Tracking", 10, {0, 0, 0});
  tracking.SetFollow(&runner);
  tracking.SetFollowOffset({0, 5, 0});
  VirtualCamera& clear = AddVcam("Clear", 1, {0, 5, 20});
  rt.RunFrames(1);
  brain.SetDefaultBlend({Kind::EaseInOut, 1.0f});
  clear.SetPriority(50);
  // The runner moves before each frame, so the last one, with 30/60 s elapsed, must start from z =
  // 30. A start frozen at the switch, at z = 0, would give 10 instead of 25.
  for (int i = 0; i < 31; ++i) {
    runner.GetNode().SetPosition({0, 0, static_cast<float>(i)});
    rt.RunFrames(1);
  }
  // From (0, 5, 30) to (0, 5, 20), halfway.
  EXPECT_NEAR(CameraPosition().z, 25.0f, 1e-4f);
}

TEST_F(CameraBrainTest, AChangeInMidBlendStartsFromTheViewAsItIs) {
  VirtualCamera& a = AddVcam("A", 10, {0, 0, 0});
  VirtualCamera& b = AddVcam("B", 5, {10, 0, 0});
  rt.RunFrames(1);
  brain.SetDefaultBlend({Kind::EaseInOut, 1.0f});
  b.SetPriority(50);
  rt.RunFrames(31);
  ASSERT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
  // Sends the view back to A from x = 5. Following B as the outgoing camera would make it jump to
  // x = 10.
  a.SetPriority(60);
  rt.RunFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
  EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-4f) << "no jump at the change";
  // Half of a new blend of one second, from the shown x = 5 to A at 0.
  rt.RunFrames(30);
  EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-4f);
  rt.RunFrames(30);
  EXPECT_FALSE(brain.IsBlending());
  // Exact equality holds because a finished blend applies the target's state itself, with no
  // interpolation.
  EXPECT_EQ(CameraPosition(), Vec3(0, 0, 0));
}

TEST_F(CameraBrainTest, ACameraMovedByOtherCodeIsReadNotFought) {
  VirtualCamera& follower = AddVcam("Follower", 10, {0, 0, 0});
  for (int i = 1; i <= 5; ++i) {
    // Moves the virtual camera by hand before each frame. It is the only one, so after the first
    // cut no blend runs and the real camera must match it exactly.
    follower.GetNode().SetPose({0, 3, 2.0f * static_cast<float>(i)}, Math::Euler(5.0f * static_cast<float>(i), 0, 0));
    rt.RunFrames(1);
    EXPECT_EQ(CameraPosition(), follower.GetNode().Position());
    EXPECT_EQ(CameraRotation(), follower.GetNode().Rotation());
    EXPECT_EQ(follower.GetNode().Position(), Vec3(0, 3, 2.0f * static_cast<float>(i))) << "the brain must not move it";
  }
}

TEST_F(CameraBrainTest, WithNoActiveCameraTheCameraStaysAndTheNextOneIsACut) {
  // With no virtual camera the brain writes no pose, so one set by hand must survive the frames.
  cameraObject.GetNode().SetPosition({7, 7, 7});
  rt.RunFrames(3);
  EXPECT_EQ(CameraPosition(), Vec3(7, 7, 7));
  EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);

  VirtualCamera& v = AddVcam("V", 10, {1, 0, 0});
  rt.RunFrames(1);
  v.Owner().SetActive(false);
  rt.RunFrames(5);
  EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(CameraPosition(), Vec3(1, 0, 0));
  EXPECT_FALSE(brain.IsBlending());

  // The default blend is still the two-second ease, so a blend would show x = 1 on its first
  // frame; x = 2 proves the cut.
  AddVcam("W", 10, {2, 0, 0});
  rt.RunFrames(1);
  EXPECT_EQ(CameraPosition(), Vec3(2, 0, 0));
}

TEST_F(CameraBrainTest, ABrainWithoutCameraMovesItsObjectAndSaysSo) {
  LogCapture log;
  CameraBrain& bare = World::Create("Rig").AddComponent<CameraBrain>();
  AddVcam("V", 10, {3, 0, 0});
  rt.RunFrames(2);
  EXPECT_EQ(bare.GetNode().Position(), Vec3(3, 0, 0));
  // One warning after two frames, since it comes from Start and not from LateUpdate. The fixture's
  // own brain has a Camera, and the text names 'Rig', so only the bare one counts.
  EXPECT_EQ(log.Count(LogLevel::Warning, "CameraBrain on 'Rig' has no Camera"), 1);
}

TEST(CameraTemplatesTest, FieldsComeFromTheSceneWithReferencesToItsObjects) {
  Testing::TestRuntime env;
  env.assets.Write("Scenes/Game.json", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"},
      {"type": "CameraBrain", "_defaultBlend": {"style": "Cut", "duration": 0}}]},
    {"name": "Squad", "position": [0, 0, 50]},
    {"name": "Tracking", "components": [{"type": "VirtualCamera", "_priority": 10, "_follow": {"ref": "Squad"},
      "_lookAt": {"ref": "Squad"}, "_followOffset": [0, 6, -10], "_lookAtOffset": [0, 1, 0], "_fieldOfView": 50}]},
    {"name": "Clear", "components": [{"type": "VirtualCamera", "_priority": 1}]}]})");
  env.runtime.LoadSceneNow("Game");
  env.runtime.RunFrames(1);
  auto* brain = World::FindFirst<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->DefaultBlend().Style, CameraBlend::Kind::Cut);
  EXPECT_EQ(brain->ActiveVirtualCamera()->Owner().Name(), "Tracking");
  // Squad at (0, 0, 50) plus the follow offset (0, 6, -10). The look-at point is (0, 1, 50), so
  // the view direction is (0, -5, 10).
  EXPECT_EQ(brain->GetNode().Position(), Vec3(0, 6, 40));
  const Vec3 forward = brain->GetNode().Forward();
  EXPECT_NEAR(forward.y / forward.z, -0.5f, 1e-5f);  // 5 down over 10 ahead
  EXPECT_EQ(brain->GetComponent<Camera>()->FieldOfView(), 50.0f);
}

// The component is JSON pasted into a one-object prefab; the problem is the text expected right
// after the field's name in the error.
struct CameraFieldError {
  const char* name;
  const char* component;
  const char* field;
  const char* problem;
};

class CameraFieldErrors : public ::testing::TestWithParam<CameraFieldError> {};

TEST_P(CameraFieldErrors, NameTheFieldAndTheProblem) {
  const CameraFieldError& c = GetParam();
  Testing::TestRuntime env;
  env.assets.Write("Prefabs/Rig.json", std::string(R"({"name": "Rig", "components": [)") + c.component + "]}");
  try {
    Templates::Instantiate("Prefabs/Rig");
    // Reached only when the bad field raised nothing.
    FAIL() << "accepted: " << c.component;
  } catch (const AssetError& e) {
    const std::string message = e.what();
    // A search for part of the message, so a row may give just the start of a long problem, as
    // BlendNotAnObject does.
    EXPECT_NE(message.find(std::string("field '") + c.field + "' " + c.problem), std::string::npos) << message;
  }
}

// 1e39 is a valid double but lies above the largest float, about 3.4e38, so those rows test the
// range and not the JSON syntax.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraFieldErrors,
    ::testing::Values(
        CameraFieldError{"UnknownBlendStyle",
                         R"({"type": "CameraBrain", "_defaultBlend": {"style": "Fade", "duration": 1}})",
                         "_defaultBlend", "\"style\" must be \"Cut\" or \"EaseInOut\", got \"Fade\""},
        CameraFieldError{"NegativeBlendDuration",
                         R"({"type": "CameraBrain", "_defaultBlend": {"style": "Cut", "duration": -1}})",
                         "_defaultBlend", "\"duration\" must be a number of seconds, 0 or more, got -1"},
        CameraFieldError{"BlendDurationBeyondFloat",
                         R"({"type": "CameraBrain", "_defaultBlend": {"style": "Cut", "duration": 1e39}})",
                         "_defaultBlend", "\"duration\" must be a number of seconds, 0 or more, got 1e+39"},
        CameraFieldError{"FieldOfViewBeyondFloat", R"({"type": "VirtualCamera", "_fieldOfView": 1e39})", "_fieldOfView",
                         "is 1e+39, beyond the range of a float"},
        CameraFieldError{"UnknownBlendKey", R"({"type": "CameraBrain", "_defaultBlend": {"time": 1}})", "_defaultBlend",
                         "has no key \"time\""},
        CameraFieldError{"BlendNotAnObject", R"({"type": "CameraBrain", "_defaultBlend": "Cut"})", "_defaultBlend",
                         "expected {\"style\""},
        CameraFieldError{"ZeroFieldOfView", R"({"type": "VirtualCamera", "_fieldOfView": 0})", "_fieldOfView",
                         "must lie between 0 and 180 degrees"},
        CameraFieldError{"FollowNotInTemplate", R"({"type": "VirtualCamera", "_follow": {"ref": "Nobody"}})", "_follow",
                         "refers to \"Nobody\", which is not an object of this template"},
        CameraFieldError{"FractionalPriority", R"({"type": "VirtualCamera", "_priority": 1.5})", "_priority",
                         "expected an integer"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace Engine
