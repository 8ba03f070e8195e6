// Plays a set of particle systems together, for templates and controls that want a puff.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "math/vec.h"

namespace App::GameScene::Entities {

class ParticleEffect final : public Engine::Component {
 public:
  // Moves each system half a unit above pos and emits.
  void Play(const Vec3& pos);
  // Emits where each system stands.
  void Play();

  void ReadFields(Engine::FieldReader& reader) override;

 private:
  std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
  int _emitCount = 1;
};

}  // namespace App::GameScene::Entities
