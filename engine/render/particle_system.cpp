/*
 * Simulates particles on the CPU in one vector: Emit and EmitAt append to it, Update moves, ages
 * and erases, and SizeOf and ColorOf derive the current look from age over lifetime. Velocity and
 * lifetime are fixed into a particle at launch, while gravity, start size and colour are read from
 * the component as it runs.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace Engine {

REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");

namespace {

// A uniform height z plus a uniform angle spreads directions evenly over the sphere. The max keeps
// rounding from giving sqrt a negative number.
Vec3 RandomDirection() {
  const float z = Random::Range(-1.0f, 1.0f);
  const float a = Random::Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

void ParticleSystem::ReadFields(FieldReader& reader) {
  reader.Read("_lifetime", _lifetime);
  reader.Read("_startSpeed", _startSpeed);
  reader.Read("_startSize", _startSize);
  reader.Read("_gravity", _gravity);
  reader.Read("_color", _color);
  reader.Read("_coneAngle", _coneAngle);
  reader.Read("_maxParticles", _maxParticles);
  std::string shape;
  if (reader.Read("_shape", shape)) {
    if (shape == "Sphere") {
      _shape = Shape::Sphere;
    } else if (shape == "Cone") {
      _shape = Shape::Cone;
    } else {
      reader.Fail("_shape", "must be \"Sphere\" or \"Cone\", not \"" + shape + "\"");
    }
  }
  // SizeOf and ColorOf divide by the lifetime.
  if (_lifetime <= 0.0f) reader.Fail("_lifetime", "must be above 0");
}

void ParticleSystem::Emit(int count) { EmitAt(GetNode().Position(), count); }

void ParticleSystem::EmitAt(const Vec3& origin, int count) {
  const Quat rotation = GetNode().Rotation();
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
    Vec3 direction = RandomDirection();
    if (_shape == Shape::Cone) {
      // At 25 degrees spread is 0.466; it scales a unit vector's x and y against a forward of 1,
      // so the tilt stays within 25 degrees.
      const float spread = std::tan(_coneAngle * 3.14159265f / 180.0f);
      const Vec3 d = RandomDirection();
      direction = rotation * Math::Normalize(Vec3(d.x * spread, d.y * spread, 1.0f));
    }
    _particles.push_back({origin, direction * _startSpeed, 0.0f, _lifetime});
  }
}

void ParticleSystem::Update() {
  const float dt = Time::DeltaTime();
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y -= _gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleSystem::SizeOf(const Particle& p) const { return _startSize * (1.0f - p.age / p.lifetime); }

Rgba ParticleSystem::ColorOf(const Particle& p) const {
  Rgba c = _color;
  c.a *= 1.0f - p.age / p.lifetime;
  return c;
}

}  // namespace Engine
