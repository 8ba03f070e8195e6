// A real camera; the first active one draws the frame (camera brains move it).
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera_view.h"

namespace Engine {

// The field of view is vertical and authored for the 9:16 picture the game's views are
// composed for. A taller picture keeps the horizontal field instead (its vertical one widens),
// so what spans the view across at 9:16 spans it on every phone; a wider one keeps the
// vertical field and sees more at the sides. This is the canvas scaler's rule for the
// interface (fit the width on tall screens, the height on the others), so what the interface
// places over the scene stays over it on every shape.
class Camera : public Component {
 public:
  static constexpr float ReferenceAspect = 9.0f / 16.0f;
  // The vertical field of view a picture of that aspect (width / height) is drawn with.
  static float FieldOfViewFor(float authoredDegrees, float aspect);

  // As authored (and as camera brains set it): the vertical field at 9:16.
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float Near() const { return _near; }
  float Far() const { return _far; }
  // The view of this frame for a picture of the given aspect (width / height), its field of
  // view by FieldOfViewFor.
  CameraView View(float aspect) const;
  // The world point under a screen point (pixels; z is the distance in front of the camera)
  // on a screen of that size.
  Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize) const {
    return View(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f).ScreenToWorldPoint(screen, screenSize);
  }
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    return View(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f).WorldToScreenPoint(world, screenSize);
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
