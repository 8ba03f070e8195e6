/*
 * Tests spheres against five planes taken from the view-projection matrix, and against a distance
 * from the eye that takes the place of a far plane. The constructor does the matrix work once;
 * BoundsVisible turns a box into a world-space sphere and hands it to SphereVisible.
 */
#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Frustum::Frustum(const CameraView& camera, float maxDistance)
    : _eye(camera.Position), _maxDistance(maxDistance > 0.0f ? std::min(maxDistance, camera.Far) : camera.Far) {
  // Planes of the clip volume from the rows of the view-projection matrix.
  const glm::mat4 m = camera.ViewProjection();
  // glm indexes the column first, so a row is gathered across four columns.
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  _planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2)};
  // With unit normals the dot products are true distances, comparable with a radius.
  for (auto& p : _planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::SphereVisible(const Vec3& center, float radius) const {
  for (const auto& p : _planes) {
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  }
  return glm::length(center - _eye) - radius <= _maxDistance;
}

bool Frustum::BoundsVisible(const Bounds& bounds, const glm::mat4& world) const {
  const Vec3 center = Vec3(world * glm::vec4(bounds.Center(), 1.0f));
  // The largest axis scale keeps the sphere around the box when the scaling is uneven.
  const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
  return SphereVisible(center, 0.5f * glm::length(bounds.Size()) * scale);
}

}  // namespace Engine
