// A tower beside the runway: numFloors - 1 ordinary storeys of 12 units stacked from its
// foot, and a roof storey on top.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "math/vec.h"

namespace App::GameScene::Entities {

class Building final : public Engine::Component {
 public:
  static constexpr float FloorHeight = 12.0f;

  // Spawns "Prefabs/Props/Building" under root, stacks its storeys, places its foot at the
  // world position and turns its local z along the horizontal part of forward.
  static Building& Create(int numFloors, Engine::Node* root, const Vec3& worldPosition, const Vec3& forward);

  int NumFloors() const { return _numFloors; }

  void ReadFields(Engine::FieldReader& reader) override;

 private:
  void Build(int numFloors);

  Engine::TemplateRef _top;
  Engine::TemplateRef _floor;
  int _numFloors = 0;
};

}  // namespace App::GameScene::Entities
