// One frame's description, filled by the scene (mesh renderers, lights, cameras, particle
// systems) and drawn by a renderer. Plain data: building it needs no GPU.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/geometry/mesh.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "math/quat.h"
#include "math/rgba.h"

namespace Engine {

// Sky, fog and ambient light of a scene.
struct RenderSettings {
  // Drawn behind everything by view direction; without one the picture is cleared to FogColor.
  std::shared_ptr<Material> SkyBox;
  bool Fog = true;
  Rgba FogColor{0.84f, 0.91f, 0.98f, 1.0f};
  float FogStart = 40.0f;  // distance from the camera where fog begins
  float FogEnd = 250.0f;   // distance where everything is fog colour
  Rgba AmbientColor{0.45f, 0.48f, 0.56f, 1.0f};
};

// The scene's sun: light travels along the rotated +z axis.
struct DirectionalLight {
  Rgba Color{1.0f, 0.97f, 0.92f, 1.0f};
  Quat Rotation = Math::Euler(50.0f, -30.0f, 0.0f);
  float Intensity = 1.0f;

  Vec3 Direction() const { return Rotation * Vec3(0.0f, 0.0f, 1.0f); }
};

struct MeshDraw {
  std::shared_ptr<Engine::Mesh> Mesh;
  std::shared_ptr<Engine::Material> Material;
  glm::mat4 World{1.0f};
  // Replaces the material colour for this draw only (instanced draws keep one material).
  std::optional<Rgba> ColorOverride;
};

// One particle, drawn as a soft round camera-facing quad.
struct ParticleDraw {
  Vec3 Position{0.0f};
  float Size = 1.0f;
  Rgba Color{1.0f};
};

// Drawn after the 3D picture, over everything, in the order listed. The UI system hands its
// pass to the render system through this interface, so rendering knows no widget. The GL renderer calls
// Draw with depth test and culling off, alpha blending on and the picture as viewport: the
// picture's place in the framebuffer bound, which may be offset (the window's, with bars
// beside the picture); the null renderer only counts the passes.
class IUiPass {
 public:
  virtual ~IUiPass() = default;
  // Collects this frame's drawing while the render system gathers the frame; false leaves
  // the pass out of this frame.
  virtual bool Gather() { return true; }
  virtual void Draw(const Viewport& picture) = 0;
};

struct RenderList {
  CameraView Camera;
  DirectionalLight Light;
  RenderSettings Settings;
  std::vector<MeshDraw> Meshes;
  std::vector<ParticleDraw> Particles;
  std::vector<std::shared_ptr<IUiPass>> UiPasses;

  // Empties the per-frame lists, keeping their memory, camera, light and settings.
  void ClearDraws() {
    Meshes.clear();
    Particles.clear();
    UiPasses.clear();
  }
};

}  // namespace Engine
