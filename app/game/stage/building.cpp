/*
 * Spawns a tower from templates and stacks its storeys as children of its node. Create() builds
 * first and places the tower afterwards, which works because the storeys have local positions and
 * follow their parent.
 */
#include "app/game/stage/building.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/templates.h"
#include "math/quat.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(Building, "Building");

namespace {
constexpr const char* TemplatePath = "Prefabs/Props/Building";
}

Building& Building::Create(int numFloors, Engine::Node* root, const Vec3& worldPosition, const Vec3& forward) {
  Building& building = Engine::Templates::Instantiate<Building>(TemplatePath, root);
  building.Build(numFloors);
  Engine::Node& node = building.GetNode();
  node.SetPosition(worldPosition);
  // Converts an angle measured from x toward z into a yaw measured from z: forward (0, 0, 1) gives
  // 90 - 90 = 0, and (1, 0, 0) gives 90.
  const float yaw = 90.0f - glm::degrees(std::atan2(forward.z, forward.x));
  node.SetRotation(Math::Euler(0.0f, yaw, 0.0f));
  return building;
}

void Building::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_top", _top);
  reader.Require("_floor", _floor);
}

void Building::Build(int numFloors) {
  _numFloors = numFloors;
  Engine::Node& node = GetNode();
  // For 3 floors this puts storeys at 0 and 12, and the roof goes to 24. For 1 floor the loop does
  // nothing and the roof stands at the foot.
  for (int i = 0; i + 1 < numFloors; ++i) {
    Engine::Templates::Instantiate(_floor, &node).GetNode().SetLocalPosition(Vec3(0.0f, FloorHeight * i, 0.0f));
  }
  const float topHeight = FloorHeight * static_cast<float>(numFloors - 1);
  Engine::Templates::Instantiate(_top, &node).GetNode().SetLocalPosition(Vec3(0.0f, topHeight, 0.0f));
}

}  // namespace App::GameScene::Entities
