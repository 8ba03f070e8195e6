// The body a thrown-away runner leaves: it shows the runner's material and is kicked up and
// set tumbling once where the runner was; it stays until the scene unloads. It starts at rest
// (the runner's speed is the dolly's, not its own), so the squad runs on and leaves it behind.
//
// Template fields of "DeadPlayerUnit":
//   "_renderer": {"ref": ""}    the body's MeshRenderer (required)
//   "_rigidbody": {"ref": ""}   its dynamic Rigidbody (required); its mass tunes the throw
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "math/vec.h"

namespace Engine {
class MeshRenderer;
class Rigidbody;
}  // namespace Engine

namespace App::GameScene::Entities {

class DeadPlayerUnit final : public Engine::Component {
 public:
  static constexpr Vec3 ThrowForce{0.0f, 10000.0f, 0.0f};
  static constexpr Vec3 ThrowTorque{22000.0f, 43000.0f, 46000.0f};

  // Shows the material, moves to the position and throws the body.
  void Initialize(std::shared_ptr<Engine::Material> material, const Vec3& position);

  Engine::Rigidbody& Body() const { return *_rigidbody; }
  Engine::MeshRenderer& Renderer() const { return *_renderer; }

  void ReadFields(Engine::FieldReader& reader) override;

 private:
  Engine::Ref<Engine::MeshRenderer> _renderer;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
};

}  // namespace App::GameScene::Entities
