/*
 * Checks VirtualCamera::State by calling it directly, with no brain involved. The fixture gives
 * the camera's node and one target known poses but connects no targets; each test sets those it
 * needs and compares the state with a result worked out by hand.
 */
#include "engine/cameras/virtual_camera.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// For vectors that went through a rotation, where rounding rules out exact equality.
void ExpectVecNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class VirtualCameraTest : public ::testing::Test {
 protected:
  VirtualCameraTest() {
    vcam.GetNode().SetPose({1, 2, 3}, Math::Euler(10, 20, 0));
    target.GetNode().SetPose({4, 0, 8}, Math::Euler(0, 90, 0));  // turned to face +x
  }
  Testing::TestRuntime env;
  SceneObject& target = World::Create("Target");
  SceneObject& aim = World::Create("Aim");
  VirtualCamera& vcam = World::Create("Vcam").AddComponent<VirtualCamera>();
};

TEST_F(VirtualCameraTest, WithoutTargetsItIsWhereItsNodeIs) {
  vcam.SetFieldOfView(35.0f);
  const CameraState s = vcam.State();
  EXPECT_EQ(s.Position, Vec3(1, 2, 3));
  EXPECT_EQ(s.Rotation, Math::Euler(10, 20, 0));
  EXPECT_EQ(s.FieldOfView, 35.0f);
}

TEST_F(VirtualCameraTest, FollowOffsetInWorldAxesOrTurnedWithTheTarget) {
  struct Row {
    bool targetSpace;
    Vec3 expected;
  };
  // In world axes (4, 0, 8) + (0, 5, -10) gives (4, 5, -2). The target's yaw of 90 degrees turns
  // the offset into (-10, 5, 0), which gives (-6, 5, 8).
  for (const Row& row : {Row{false, Vec3(4, 5, -2)}, Row{true, Vec3(-6, 5, 8)}}) {
    vcam.SetFollow(target.GetNode());
    vcam.SetFollowOffset({0, 5, -10});
    vcam.SetOffsetsInTargetSpace(row.targetSpace);
    const CameraState s = vcam.State();
    ExpectVecNear(s.Position, row.expected);
    EXPECT_EQ(s.Rotation, Math::Euler(10, 20, 0)) << "no look-at target: the node's own rotation";
  }
}

TEST_F(VirtualCameraTest, LooksAtTheTargetPlusItsOffsetWithWorldUp) {
  aim.GetNode().SetPosition({1, 0, 13});
  vcam.SetLookAt(&aim);
  // Raises the aim point to the camera's own height, so the view is level and its up axis must be
  // exactly world up.
  vcam.SetLookAtOffset({0, 2, 0});
  const CameraState s = vcam.State();
  EXPECT_EQ(s.Position, Vec3(1, 2, 3));
  ExpectVecNear(s.Rotation * Vec3(0, 0, 1), Vec3(0, 0, 1));  // (1, 2, 13) - (1, 2, 3)
  ExpectVecNear(s.Rotation * Vec3(0, 1, 0), Vec3(0, 1, 0));

  vcam.SetFollow(target.GetNode());
  vcam.SetFollowOffset({0, 2, -10});  // at (4, 2, -2): the aim point lies at (-3, 0, 15) from it
  ExpectVecNear(vcam.State().Rotation * Vec3(0, 0, 1), Math::Normalize(Vec3(-3, 0, 15)));
}

TEST_F(VirtualCameraTest, ATargetOnTheLensKeepsTheNodesRotationAndAGoneTargetIsLetGo) {
  // The same point as the camera's node, so the look direction has length 0.
  aim.GetNode().SetPosition({1, 2, 3});
  vcam.SetLookAt(&aim);
  EXPECT_EQ(vcam.State().Rotation, Math::Euler(10, 20, 0));
  vcam.SetFollow(&target);
  World::Destroy(target);
  env.runtime.RunFrames(1);
  EXPECT_EQ(vcam.Follow(), nullptr);
  // Back at the node's own position, not at (4, 0, 8) where the destroyed target stood.
  EXPECT_EQ(vcam.State().Position, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace Engine
