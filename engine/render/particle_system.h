// CPU particles: Emit(n) launches n particles from the node's position in a shape (EmitAt
// from another world point, as a touch effect does); each flies at its start speed under
// gravity, fades and shrinks over its lifetime.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "math/rgba.h"
#include "math/vec.h"

namespace Engine {

class ParticleSystem : public Component {
 public:
  enum class Shape { Sphere, Cone };

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  void Emit(int count);
  // Launches from a world point instead of the node's position, in the same shape.
  void EmitAt(const Vec3& position, int count);
  const std::vector<Particle>& Particles() const { return _particles; }
  float SizeOf(const Particle& p) const;
  Rgba ColorOf(const Particle& p) const;
  void ReadFields(FieldReader& reader) override;

 protected:
  const std::type_info* LiveListType() const override { return &typeid(ParticleSystem); }
  void Update() override;

 private:
  std::vector<Particle> _particles;
  float _lifetime = 0.6f;
  float _startSpeed = 4.0f;
  float _startSize = 0.3f;
  float _gravity = 9.8f;
  Rgba _color{1.0f};
  Shape _shape = Shape::Sphere;
  float _coneAngle = 25.0f;  // degrees around the node's forward
  int _maxParticles = 500;
};

}  // namespace Engine
