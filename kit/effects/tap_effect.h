// A touch decoration over the whole screen: one particle of the tap system where the finger
// comes down, and, while it drags, one particle of the drag system every 48 pixels it moves
// from the last emission. The particles are emitted 30 units in front of the camera, under
// the finger. Created once per process from a template (Create), kept across scene loads.
// Depends on the engine's input, camera and particle systems.
//
// Template fields of "TapEffect": "_camera" (a Camera, {"ref": path}; when left out or gone
// with its scene, the camera that draws the frame), "_particleSystem" and "_particleOnDrag"
// (ParticleSystems, required).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "math/vec.h"

namespace Pavobox::Effects {

class TapEffect final : public Engine::Component {
 public:
  // Screen pixels the finger travels between two drag particles.
  static constexpr float DragSpacing = 48.0f;
  // Distance of the emission plane in front of the camera.
  static constexpr float EmissionDepth = 30.0f;

  // Spawns the template (which carries a TapEffect) and keeps it across scene loads.
  static TapEffect& Create(std::string_view path);

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Update() override;

 private:
  const Engine::Camera* ViewCamera() const;

  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::ParticleSystem> _particleSystem;
  Engine::Ref<Engine::ParticleSystem> _particleOnDrag;
  bool _buttonDown = false;
  Vec3 _prevPos{0.0f};
};

}  // namespace Pavobox::Effects
