// View-frustum culling of bounding spheres: what the camera cannot see is not sent to the
// renderer. With fog on, whatever lies wholly beyond the fog's end is pure fog colour and is
// culled too (the sky or the fog-coloured clear shows there the same).
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/geometry/mesh.h"
#include "engine/render/camera_view.h"

namespace Engine {

class Frustum {
 public:
  // maxDistance <= 0 keeps the camera's far plane.
  Frustum(const CameraView& camera, float maxDistance);
  bool SphereVisible(const Vec3& center, float radius) const;
  // The mesh's bounds under a world matrix.
  bool BoundsVisible(const Bounds& bounds, const glm::mat4& world) const;

 private:
  std::array<glm::vec4, 5> _planes;  // left, right, bottom, top, near: inside where dot >= 0
  Vec3 _eye;
  float _maxDistance;
};

}  // namespace Engine
