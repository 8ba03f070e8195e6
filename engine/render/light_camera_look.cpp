/*
 * Fills the light, camera and scene look components from their serialized fields. A camera's view
 * is built afresh on each request from its node's pose and a field of view fitted to the aspect,
 * while a scene look copies its settings into the render system when it awakens.
 */
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_look.h"

namespace Engine {

REGISTER_COMPONENT(Light, "Light");
REGISTER_COMPONENT(Camera, "Camera");
REGISTER_COMPONENT(SceneLook, "SceneLook");

void Light::ReadFields(FieldReader& reader) {
  reader.Read("_color", _color);
  reader.Read("_intensity", _intensity);
}

void Camera::ReadFields(FieldReader& reader) {
  reader.Read("_fieldOfView", _fieldOfView);
  reader.Read("_near", _near);
  reader.Read("_far", _far);
  // Equal planes are refused too, since they leave no depth range.
  if (_near <= 0.0f || _far <= _near) reader.Fail("_far", "must lie beyond \"_near\", and \"_near\" above 0");
}

float Camera::FieldOfViewFor(float authoredDegrees, float aspect) {
  // Written as a negation so that a NaN aspect also returns here, before the division.
  if (!(aspect > 0.0f) || aspect >= ReferenceAspect) return authoredDegrees;
  // Keeps the horizontal extent of the reference aspect: at half that aspect, 60 degrees gives
  // tan(30) * 2 = 1.155, hence about 98.2 degrees.
  const float halfHeight = std::tan(glm::radians(authoredDegrees) * 0.5f) * ReferenceAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfHeight));
}

CameraView Camera::View(float aspect) const {
  CameraView view;
  view.Position = GetNode().Position();
  view.Rotation = GetNode().Rotation();
  view.FieldOfView = FieldOfViewFor(_fieldOfView, aspect);
  view.Near = _near;
  view.Far = _far;
  view.Aspect = aspect;
  return view;
}

void SceneLook::ReadFields(FieldReader& reader) {
  reader.Read("_skyBox", _settings.SkyBox);
  reader.Read("_fog", _settings.Fog);
  reader.Read("_fogColor", _settings.FogColor);
  reader.Read("_fogStart", _settings.FogStart);
  reader.Read("_fogEnd", _settings.FogEnd);
  reader.Read("_ambientColor", _settings.AmbientColor);
}

void SceneLook::Awake() { RenderSystem::Settings() = _settings; }

}  // namespace Engine
