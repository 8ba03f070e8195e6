/*
 * Runs the life of a fragment burst. Initialize must be called before the first frame: it collects
 * the renderers that Start pushes and sets the time that Update counts down. At zero the
 * fragments, the material reference and the burst itself go together.
 */
#include "app/game/stage/garbage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_assets.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(Garbage, "Garbage");

namespace {

// Components drawn x, then y, then z.
Vec3 RandomVector(float bound) {
  // The bound holds per axis, so a vector can be longer: with 500 up to about 866.
  const float x = Engine::Random::Range(-bound, bound);
  const float y = Engine::Random::Range(-bound, bound);
  const float z = Engine::Random::Range(-bound, bound);
  return {x, y, z};
}

}  // namespace

void Garbage::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_baseMaterial", _baseMaterial, "must name a material");
  // isfinite also turns away NaN. Zero is allowed because Update then destroys the burst before it
  // divides by _lifeTime.
  if (reader.Read("_lifeTime", _lifeTime) && !(std::isfinite(_lifeTime) && _lifeTime >= 0.0f)) {
    reader.Fail("_lifeTime", "must be a finite time of zero or more seconds");
  }
}

void Garbage::Initialize(UnitColor color, const Vec3& position) {
  GetNode().SetPosition(position);
  _renderers.clear();
  for (Engine::MeshRenderer* r : Owner().GetComponentsInChildren<Engine::MeshRenderer>(true))
    _renderers.emplace_back(r);
  // Tinting a copy leaves the base material unchanged for other bursts.
  _material = _baseMaterial->Copy();
  _material->SetColor(ToColor(color));
  for (const auto& r : _renderers) r->SetSharedMaterial(_material);
  _restOfLifeTime = _lifeTime;
}

void Garbage::Start() {
  for (const auto& r : _renderers) {
    if (!r) continue;
    if (auto* body = r->GetComponent<Engine::Rigidbody>()) {
      body->AddForce(RandomVector(MaxForce));
      body->AddTorque(RandomVector(MaxTorque));
    }
  }
}

void Garbage::Update() {
  _restOfLifeTime = std::max(0.0f, _restOfLifeTime - Engine::Time::DeltaTime());
  // Checked before scaling, so the scale set below stays above zero.
  if (_restOfLifeTime <= 0.0f) {
    DestroyFragments();
    return;
  }
  GetNode().SetLocalScale(Vec3(_restOfLifeTime / _lifeTime));
}

void Garbage::DestroyFragments() {
  for (const auto& r : _renderers) {
    if (r) Engine::World::Destroy(r->Owner());
  }
  _renderers.clear();
  _material.reset();
  Engine::World::Destroy(Owner());
}

}  // namespace App::GameScene::Entities
