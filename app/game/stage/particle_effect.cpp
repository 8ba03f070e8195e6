/*
 * Emits the same number of particles from each system its template lists, skipping empty
 * references, either where the systems stand or after moving them to a given point.
 */
#include "app/game/stage/particle_effect.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/node.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(ParticleEffect, "ParticleEffect");

void ParticleEffect::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_particles", _particles);
  if (reader.Read("_emitCount", _emitCount) && _emitCount < 0) reader.Fail("_emitCount", "must not be negative");
}

void ParticleEffect::Play(const Vec3& pos) {
  for (const auto& p : _particles) {
    if (!p) continue;
    // The move is not undone, so a later Play() emits from here.
    p->GetNode().SetPosition(Vec3(pos.x, pos.y + 0.5f, pos.z));
    p->Emit(_emitCount);
  }
}

void ParticleEffect::Play() {
  for (const auto& p : _particles) {
    if (p) p->Emit(_emitCount);
  }
}

}  // namespace App::GameScene::Entities
