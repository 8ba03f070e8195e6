#include "engine/render/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 CameraView::ViewMatrix() const { return glm::lookAtLH(Position, Position + Forward(), Up()); }

glm::mat4 CameraView::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect, Near, Far);
}

}  // namespace Engine
