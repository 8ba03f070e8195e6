// Procedural art of the runners, registered by name at start-up for the runner templates:
//   "Builtin/RunnerTorso"  0.5 wide, 0.56 high, 0.3 deep, standing on its pivot (the waist)
//   "Builtin/RunnerArm"    0.14 thick, 0.6 long, hanging from its pivot (the shoulder)
//   "Builtin/RunnerLeg"    0.18 thick, 0.8 long, hanging from its pivot (the hip)
//   "Builtin/RunnerHead"   a low-poly ball of diameter 1 (scaled by its node)
//   "Builtin/RunnerBody"   the whole figure standing in one mesh, 1.72 high: the thrown body
//   "Builtin/EmblemGreen", "Builtin/EmblemYellow", "Builtin/EmblemRed"  the colours' emblems
#pragma once

#include <memory>
#include <string>

#include "app/game/values/unit_color.h"
#include "engine/geometry/mesh.h"

namespace App::GameScene::Entities {

class RunnerArt {
 public:
  // Heights of the figure's joints above its feet.
  static constexpr float HipHeight = 0.8f;
  static constexpr float ShoulderHeight = 1.3f;
  static constexpr float HeadHeight = 1.54f;  // the centre of the head
  static constexpr float HeadSize = 0.36f;

  // The registered mesh name of a colour's emblem.
  static std::string EmblemMeshName(UnitColor color);

  static std::shared_ptr<Engine::Mesh> Torso();
  static std::shared_ptr<Engine::Mesh> Arm();
  static std::shared_ptr<Engine::Mesh> Leg();
  static std::shared_ptr<Engine::Mesh> Body();
};

}  // namespace App::GameScene::Entities
