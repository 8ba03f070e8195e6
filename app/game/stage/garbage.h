// The fragment burst of a smashed obstacle: its fragments share one tinted material, are
// pushed once at creation and shrink to nothing over the burst's lifetime.
#pragma once

#include <memory>
#include <vector>

#include "app/game/values/unit_color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace App::GameScene::Entities {

class Garbage final : public Engine::Component {
 public:
  static constexpr float MaxForce = 500.0f;
  static constexpr float MaxTorque = 180.0f;

  // Moves the burst to the position and tints all its fragments with one copy of the base
  // material in the colour's display colour.
  void Initialize(UnitColor color, const Vec3& position);

  // The tinted material shared by the fragments; none once the burst is over.
  const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _material; }
  float RestOfLifeTime() const { return _restOfLifeTime; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void DestroyFragments();

  std::shared_ptr<Engine::Material> _baseMaterial;
  float _lifeTime = 1.0f;
  std::vector<Engine::Ref<Engine::MeshRenderer>> _renderers;
  std::shared_ptr<Engine::Material> _material;
  float _restOfLifeTime = 0.0f;
};

}  // namespace App::GameScene::Entities
