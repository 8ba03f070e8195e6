/*
 * Checks the camera's matrices, its pixel conversions and its field of view rule against each
 * other. Project runs a world point through the combined matrix and the perspective divide, and
 * serves as the reference for handedness, depth range, triangle winding and ScreenToWorldPoint.
 * WorldToScreenPoint is then checked as the inverse of ScreenToWorldPoint, so it rests on the
 * earlier comparison with the matrix.
 */
#include "engine/render/camera_view.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_factory.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

// Normalised device coordinates and clip w of a world point.
glm::vec4 Project(const CameraView& camera, const Vec3& world) {
  // For this projection clip w is the distance along the camera's forward, so it is negative
  // behind the camera; it is returned because the divided x, y and z no longer show that.
  const glm::vec4 clip = camera.ViewProjection() * glm::vec4(world, 1.0f);
  return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, clip.w};
}

TEST(CameraViewTest, LeftHandedProjection) {
  struct Case {
    const char* name;
    Vec3 position;
    Vec3 lookAt;
    Vec3 point;
    int right;  // sign of the screen x expected
    int up;     // sign of the screen y expected
  };
  // The last case looks almost straight down; the 0.001 in z keeps the view direction off the
  // exact vertical and makes +z the top of the screen, so the point at x 1, z 1 lands up and to
  // the right.
  const Case cases[] = {
      {"ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 5}, 0, 0},
      {"+x is right", {0, 0, 0}, {0, 0, 1}, {1, 0, 5}, 1, 0},
      {"+y is up", {0, 0, 0}, {0, 0, 1}, {0, 1, 5}, 0, 1},
      // Facing +x the camera's right is -z.
      {"facing +x", {0, 0, 0}, {1, 0, 0}, {5, 0, -1}, 1, 0},
      // Facing -z (turned round) +x is on the left.
      {"facing -z", {0, 0, 0}, {0, 0, -1}, {1, 0, -5}, -1, 0},
      {"from above", {0, 10, 0}, {0, 0, 0.001f}, {1, 0, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraView camera;
    camera.Position = c.position;
    camera.Rotation = Math::LookRotation(c.lookAt - c.position);
    camera.Aspect = 1.0f;
    const glm::vec4 p = Project(camera, c.point);
    EXPECT_GT(p.w, 0.0f);
    EXPECT_GT(p.z, -1.0f);
    EXPECT_LT(p.z, 1.0f);
    // Rounding in the rotation can leave a tiny offset where the exact answer is zero, so anything
    // under 1e-5 counts as centred.
    auto sign = [](float v) { return std::fabs(v) < 1e-5f ? 0 : (v > 0.0f ? 1 : -1); };
    EXPECT_EQ(sign(p.x), c.right) << p.x;
    EXPECT_EQ(sign(p.y), c.up) << p.y;
  }
}

TEST(CameraViewTest, DepthGrowsFromNearToFarAndBehindIsClipped) {
  CameraView camera;
  camera.Near = 1.0f;
  camera.Far = 100.0f;
  EXPECT_NEAR(Project(camera, {0, 0, 1}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(Project(camera, {0, 0, 100}).z, 1.0f, 1e-4f);
  // Depth is not linear in distance: with these planes 10 gives about 0.82 and 20 about 0.92, so
  // the test compares their order and checks exact values only at the planes.
  EXPECT_LT(Project(camera, {0, 0, 10}).z, Project(camera, {0, 0, 20}).z);
  EXPECT_LT(Project(camera, {0, 0, -5}).w, 0.0f);
}

TEST(CameraViewTest, FrontFacesProjectClockwise) {
  // The renderer culls with glFrontFace(GL_CW): a box face turned to the camera must come
  // out clockwise on screen (negative signed area with y up), one turned away anticlockwise.
  CameraView camera;
  // Off centre on all three axes, so that three faces of the box are turned to the camera, each
  // made of two triangles.
  camera.Position = Vec3(2.0f, 1.5f, -6.0f);
  camera.Rotation = Math::LookRotation(-camera.Position);
  const auto box = MeshFactory::Box(Vec3(1.0f));
  const auto& v = box->Vertices();
  const auto& t = box->Triangles();
  int front = 0, back = 0;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const glm::vec4 a = Project(camera, v[t[i]]), b = Project(camera, v[t[i + 1]]), c = Project(camera, v[t[i + 2]]);
    // Twice the signed area of the projected triangle; with y up, a negative value means
    // clockwise.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // The faces are flat, so the normal and position of one corner decide for the whole triangle,
    // independently of the index order being tested.
    const bool facesCamera = Math::Dot(box->Normals()[t[i]], camera.Position - v[t[i]]) > 0.0f;
    EXPECT_EQ(area < 0.0f, facesCamera) << "triangle " << i / 3;
    (facesCamera ? front : back)++;
  }
  EXPECT_EQ(front, 6);  // three faces seen
  EXPECT_EQ(back, 6);
}

TEST(CameraViewTest, ScreenPointsMapToTheWorldPointsThatProjectOntoThem) {
  CameraView camera;
  camera.Position = Vec3(3.0f, 2.0f, -10.0f);
  camera.Rotation = Math::LookRotation(Vec3(0.3f, -0.2f, 1.0f));
  const Vec2 picture(720.0f, 1280.0f);
  camera.Aspect = picture.x / picture.y;
  // The centre, two opposite corners and a point off both axes, at different depths, so that a
  // swapped axis or a wrong origin would show.
  const Vec3 screens[] = {{360, 640, 30}, {0, 0, 5}, {720, 1280, 12}, {100, 1100, 30}};
  for (const Vec3& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << ", " << screen.y << " at " << screen.z);
    const Vec3 world = camera.ScreenToWorldPoint(screen, picture);
    // The screen z is depth along the forward axis, not the length of the ray, which is longer for
    // points away from the centre.
    EXPECT_NEAR(Math::Dot(world - camera.Position, camera.Forward()), screen.z, 1e-3f);
    const glm::vec4 p = Project(camera, world);
    EXPECT_NEAR((p.x + 1.0f) * 0.5f * picture.x, screen.x, 0.05f);
    EXPECT_NEAR((p.y + 1.0f) * 0.5f * picture.y, screen.y, 0.05f);
  }
}

struct FieldOfViewCase {
  const char* name;
  float aspect;    // width / height
  float vertical;  // degrees, for an authored 60
  float horizontal;
};

class CameraFieldOfView : public ::testing::TestWithParam<FieldOfViewCase> {};

// Tall pictures keep the 9:16 picture's horizontal field (36 degrees for an authored 60);
// wider ones keep the authored vertical field.
TEST_P(CameraFieldOfView, TallPicturesKeepTheHorizontalFieldWiderOnesTheVertical) {
  const FieldOfViewCase& c = GetParam();
  const float vertical = Camera::FieldOfViewFor(60.0f, c.aspect);
  EXPECT_NEAR(vertical, c.vertical, 0.01f);
  // The half-angle tangents of the two fields differ by the aspect: at 9:16, tan 30 is 0.577,
  // times 0.5625 is 0.325, which gives 35.98 degrees across.
  const float horizontal = glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) * 0.5f) * c.aspect));
  EXPECT_NEAR(horizontal, c.horizontal, 0.01f);
  // The projection a camera makes for that picture uses it.
  CameraView view;
  view.FieldOfView = vertical;
  view.Aspect = c.aspect;
  // The matrix's x scale is one over the tangent of half the horizontal field, so this ties the
  // expected angle to what is really drawn.
  EXPECT_NEAR(view.ProjectionMatrix()[0][0], 1.0f / std::tan(glm::radians(c.horizontal) * 0.5f), 1e-3f);
}

// The tall rows share 35.98 across while their vertical field widens, up to 158.21 at 1:16; from
// 9:16 on, the vertical stays at 60 and the horizontal grows.
INSTANTIATE_TEST_SUITE_P(Camera, CameraFieldOfView,
                         ::testing::Values(FieldOfViewCase{"NineBySixteen", 720.0f / 1280.0f, 60.0f, 35.98f},
                                           FieldOfViewCase{"Phone390x844", 390.0f / 844.0f, 70.20f, 35.98f},
                                           FieldOfViewCase{"Phone412x915", 412.0f / 915.0f, 71.60f, 35.98f},
                                           FieldOfViewCase{"OneBySixteen", 1.0f / 16.0f, 158.21f, 35.98f},
                                           FieldOfViewCase{"Tablet768x1024", 0.75f, 60.0f, 46.83f},
                                           FieldOfViewCase{"Square", 1.0f, 60.0f, 60.0f}),
                         Testing::CaseName{});

TEST(CameraViewTest, WorldPointsProjectToTheScreenPointsTheProjectionGives) {
  CameraView camera;
  camera.Position = Vec3(3.0f, 2.0f, -10.0f);
  camera.Rotation = Math::LookRotation(Vec3(0.3f, -0.2f, 1.0f));
  const Vec2 picture(720.0f, 1280.0f);
  camera.Aspect = picture.x / picture.y;
  const Vec3 screens[] = {{360, 640, 30}, {0, 0, 5}, {720, 1280, 12}, {100, 1100, 30}};
  for (const Vec3& screen : screens) {
    // The depth must survive the round trip too, since the way back computes it from the world
    // point alone.
    const Vec3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen, picture), picture);
    EXPECT_NEAR(back.x, screen.x, 0.05f);
    EXPECT_NEAR(back.y, screen.y, 0.05f);
    EXPECT_NEAR(back.z, screen.z, 1e-3f);
  }
  // One unit behind the camera z comes back as -1; x and y are then plain zeros, not a position,
  // so callers must look at z first.
  EXPECT_LE(camera.WorldToScreenPoint(camera.Position - camera.Forward(), picture).z, 0.0f) << "behind";
}

}  // namespace
}  // namespace Engine
