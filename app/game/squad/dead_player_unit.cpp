/*
 * Takes the body's renderer and rigidbody from the template, and Initialize then dresses, places
 * and throws it in a single call.
 */
#include "app/game/squad/dead_player_unit.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(DeadPlayerUnit, "DeadPlayerUnit");

void DeadPlayerUnit::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_renderer", _renderer, "must refer to the body's MeshRenderer");
  reader.RequireLinked("_rigidbody", _rigidbody, "must refer to the body's Rigidbody");
}

void DeadPlayerUnit::Initialize(std::shared_ptr<Engine::Material> material, const Vec3& position) {
  if (_renderer) _renderer->SetSharedMaterial(std::move(material));
  GetNode().SetPosition(position);
  if (!_rigidbody) return;
  // The force has only a y part, so the throw itself pushes the body neither sideways nor forward.
  // Another Initialize would add both kicks again.
  _rigidbody->AddForce(ThrowForce);
  _rigidbody->AddTorque(ThrowTorque);
}

}  // namespace App::GameScene::Entities
