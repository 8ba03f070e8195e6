/*
 * Builds the view and projection matrices for a left-handed camera and converts between screen
 * pixels and world points directly from its axes, without inverting a matrix. The two conversions
 * mirror each other and take the aspect from the picture size, so they agree with the matrices
 * only while Aspect matches that size.
 */
#include "engine/render/camera_view.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 CameraView::ViewMatrix() const { return glm::lookAtLH(Position, Position + Forward(), Up()); }

glm::mat4 CameraView::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect, Near, Far);
}

Vec3 CameraView::ScreenToWorldPoint(const Vec3& screen, Vec2 pictureSize) const {
  if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f) return Position + Forward() * screen.z;
  const float ndcX = 2.0f * screen.x / pictureSize.x - 1.0f;
  const float ndcY = 2.0f * screen.y / pictureSize.y - 1.0f;
  // Half the visible height at that depth: at 60 degrees and z 10 it is about 5.77, so the right
  // edge of a 720x1280 picture lies 3.25 to the right.
  const float halfHeight = screen.z * std::tan(glm::radians(FieldOfView) * 0.5f);
  const float aspect = pictureSize.x / pictureSize.y;
  return Position + Forward() * screen.z + Right() * (ndcX * halfHeight * aspect) + Up() * (ndcY * halfHeight);
}

Vec3 CameraView::WorldToScreenPoint(const Vec3& world, Vec2 pictureSize) const {
  const Vec3 d = world - Position;
  const float z = Math::Dot(d, Forward());
  // Returns before the divisions below, keeping z so that the caller can tell the point is not in
  // front.
  if (z <= 0.0f || pictureSize.x <= 0.0f || pictureSize.y <= 0.0f) return {0.0f, 0.0f, z};
  const float halfHeight = z * std::tan(glm::radians(FieldOfView) * 0.5f);
  const float aspect = pictureSize.x / pictureSize.y;
  const float ndcX = Math::Dot(d, Right()) / (halfHeight * aspect);
  const float ndcY = Math::Dot(d, Up()) / halfHeight;
  return {(ndcX + 1.0f) * 0.5f * pictureSize.x, (ndcY + 1.0f) * 0.5f * pictureSize.y, z};
}

}  // namespace Engine
