// Procedural art of the stages, registered by name at start-up so templates and materials can
// use it. Each obstacle is one mesh: a block in its colour with a white raised emblem on its
// front and back (for players who cannot tell the colours apart: green a circle, yellow a
// triangle, red a square), coloured per vertex so that one white material serves all three.
//   meshes   "Builtin/ObstacleRed", "Builtin/ObstacleYellow", "Builtin/ObstacleGreen",
//            "Builtin/Storey", "Builtin/RoofCap", "Builtin/CloudA", "Builtin/CloudB"
//   textures "Builtin/RunWayLanes", "Builtin/GoalChecker", "Builtin/GoalTiles", "Builtin/Windows"
#pragma once

#include <memory>

#include "app/game/values/unit_color.h"
#include "engine/geometry/mesh.h"
#include "engine/render/texture.h"

namespace App::GameScene::Entities {

class StageArt {
 public:
  // The block: 1.4 wide, 1.6 high, 0.6 deep, standing on the origin; its front faces -z.
  static constexpr float ObstacleWidth = 1.4f;
  static constexpr float ObstacleHeight = 1.6f;
  static constexpr float ObstacleDepth = 0.6f;
  // How far an emblem stands out of the block's face.
  static constexpr float EmblemRelief = 0.03f;

  // Where one unit spans fewer pixels than this (the emblem's walls under 0.6 of a pixel), an
  // obstacle is drawn with flat emblems and a 12-cornered circle.
  static constexpr float FarObstaclePixels = 20.0f;

  // The block of a single colour with its emblem on both faces; per-vertex colours. Its far
  // version: the same with flat emblems and a rougher circle.
  static std::shared_ptr<Engine::Mesh> Obstacle(UnitColor color);
  // One building storey: 10 x 12 x 10 standing on the origin, one facade texture per face.
  static std::shared_ptr<Engine::Mesh> Storey();
  // The slab and water tank on top of a roof storey, whose foot is the origin.
  static std::shared_ptr<Engine::Mesh> RoofCap();
  // The white emblem of a single colour (green a circle, yellow a triangle, red a square), about
  // 0.8 across, raised by EmblemRelief toward -z from the plane z = 0; the runners wear it too.
  static std::shared_ptr<Engine::Mesh> Emblem(UnitColor color);
  // A low-poly sphere of diameter 1 about the origin.
  static std::shared_ptr<Engine::Mesh> Sphere();
  // Clouds of stretched spheres: kind 0 three puffs, kind 1 four.
  static std::shared_ptr<Engine::Mesh> Cloud(int kind);

  // Lane markings for the stages' runway: 6 units wide, three lanes 1.75 apart.
  static std::shared_ptr<Engine::Texture> RunWayLanes();
  // A checkered strip for the 2-unit goal line: 12 squares across, 4 along.
  static std::shared_ptr<Engine::Texture> GoalChecker();
  // The goal floor's paving, one tile of it: light slabs a shade apart with darker joints,
  // white at most, so the floor's material colour alone decides how bright it is lit.
  static std::shared_ptr<Engine::Texture> GoalTiles();
  // A storey's facade: 4 columns and 3 rows of window panes.
  static std::shared_ptr<Engine::Texture> Windows();
};

}  // namespace App::GameScene::Entities
