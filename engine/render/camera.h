// A real camera; the first active one draws the frame (camera brains move it).
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera_view.h"

namespace Engine {

class Camera : public Component {
 public:
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float Near() const { return _near; }
  float Far() const { return _far; }
  // The view of this frame for a picture of the given aspect (width / height).
  CameraView View(float aspect) const;
  // The world point under a screen point (pixels; z is the distance in front of the camera)
  // on a screen of that size.
  Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize) const {
    return View(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f).ScreenToWorldPoint(screen, screenSize);
  }
  void ReadFields(FieldReader& reader) override;

 protected:
  const std::type_info* LiveListType() const override { return &typeid(Camera); }

 private:
  float _fieldOfView = 60.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
};

}  // namespace Engine
