// The camera of one frame and the matrices of the left-handed world (x right, y up,
// z forward): the camera looks along its rotated +z with its rotated +y up.
#pragma once

#include <glm/mat4x4.hpp>

#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

struct CameraView {
  Vec3 Position{0.0f};
  Quat Rotation = Math::Identity();
  float FieldOfView = 60.0f;  // vertical, degrees
  float Near = 0.3f;
  float Far = 1000.0f;
  float Aspect = 9.0f / 16.0f;  // picture width / height

  Vec3 Forward() const { return Rotation * Vec3(0.0f, 0.0f, 1.0f); }
  Vec3 Up() const { return Rotation * Vec3(0.0f, 1.0f, 0.0f); }
  Vec3 Right() const { return Rotation * Vec3(1.0f, 0.0f, 0.0f); }

  // World to camera space (camera space is left-handed too, looking along +z).
  glm::mat4 ViewMatrix() const;
  // Camera space to OpenGL clip space, depth -1 at Near and +1 at Far.
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // The world point under a screen point: x and y in pixels from the picture's bottom-left
  // corner of a picture of that size, z the distance in front of the camera along its forward.
  Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 pictureSize) const;
  // The screen point of a world point, the inverse: pixels from the picture's bottom-left
  // corner, z the distance in front of the camera (0 or less: the point is not in front).
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 pictureSize) const;
};

}  // namespace Engine
