#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"

namespace Engine {
namespace {

TEST(FrustumTest, KeepsWhatTheCameraSeesAndDropsTheRest) {
  CameraView camera;  // at the origin looking along +z, 60 degrees, portrait
  const Frustum frustum(camera, 100.0f);
  struct Case {
    Vec3 center;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true},     // straight ahead
      {{0, 0, -10}, 0.5f, false},   // behind
      {{40, 0, 10}, 0.5f, false},   // far to the right of a narrow portrait view
      {{40, 0, 10}, 40.0f, true},   // ... unless it is big enough to reach in
      {{0, 0, 150}, 10.0f, false},  // beyond the fog's end
      {{0, 0, 105}, 10.0f, true},   // reaching back inside it
      {{0, 0, 0.1f}, 0.5f, true},   // around the eye
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.SphereVisible(c.center, c.radius), c.visible) << c.center.x << "," << c.center.z;
  }
}

TEST(FrustumTest, BoundsFollowTheWorldMatrixAndItsScale) {
  CameraView camera;
  const Frustum frustum(camera, 0.0f);
  Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  EXPECT_TRUE(frustum.BoundsVisible(unit, glm::translate(glm::mat4(1.0f), {0, 0, 20})));
  EXPECT_FALSE(frustum.BoundsVisible(unit, glm::translate(glm::mat4(1.0f), {0, 0, -20})));
  const glm::mat4 hugeBehind = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -20}), glm::vec3(100.0f));
  EXPECT_TRUE(frustum.BoundsVisible(unit, hugeBehind));
}

}  // namespace
}  // namespace Engine
