// Procedural art of the stages, registered by name at start-up so templates and materials can
// use it: the obstacles' colour emblems (for players who cannot tell the colours apart:
// green a circle, yellow a triangle, red a square), a cloud puff, and the textures of the
// runway lanes, the goal line and the building facades.
//   meshes   "Builtin/EmblemCircle", "Builtin/EmblemTriangle", "Builtin/EmblemSquare", "Builtin/CloudPuff",
//            "Builtin/Storey"
//   textures "Builtin/RunWayLanes", "Builtin/GoalChecker", "Builtin/Windows"
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace App::GameScene::Entities {

class StageArt {
 public:
  // Raised emblems: a flat face at z = -EmblemDepth facing -z and side walls back to z = 0,
  // centred on the origin, to be set against a block's face.
  static constexpr float EmblemDepth = 0.03f;
  static std::shared_ptr<Engine::Mesh> EmblemCircle();
  static std::shared_ptr<Engine::Mesh> EmblemTriangle();
  static std::shared_ptr<Engine::Mesh> EmblemSquare();
  // A sphere of diameter 1 around the origin; clouds stretch several of them.
  static std::shared_ptr<Engine::Mesh> CloudPuff();
  // One building storey: 10 x 12 x 10 standing on the origin, one facade texture per face.
  static std::shared_ptr<Engine::Mesh> Storey();

  // Lane markings for the stages' runway: 6 units wide, three lanes 1.75 apart.
  static std::shared_ptr<Engine::Texture> RunWayLanes();
  // A checkered strip for the 2-unit goal line: 12 squares across, 4 along.
  static std::shared_ptr<Engine::Texture> GoalChecker();
  // A storey's facade: 4 columns and 3 rows of window panes.
  static std::shared_ptr<Engine::Texture> Windows();
};

}  // namespace App::GameScene::Entities
