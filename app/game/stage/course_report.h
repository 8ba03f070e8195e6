// A built course as data and as a picture, for the course printer and for checking stages:
// JSON with the course's numbers, its solution and everything placed, and a top-down SVG map.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/game/stage/stage.h"

namespace App::GameScene {

class CourseReport {
 public:
  // The course of an initialised stage:
  //   { "length", "startDistance", "seed", "ratios": [w...],
  //     "spans": {"swap1Block", "swap2Blocks"},
  //     "answer": [{"numSwap", "swapIndices", "endDistance", "swaps": [[a, b]...]}],
  //     "obstacles": [{"distance", "lane", "color": "Red"|"Yellow"|"Green", "position": [x, y, z]}],
  //     "buildings": [{"position": [x, y, z], "floors", "yaw"}],
  //     "clouds": [{"position": [x, y, z], "name"}] }
  // Numbers are the shortest decimals that read back as the same floats.
  static nlohmann::json ToJson(const Entities::Stage& stage);

  // A top-down map (x to the right, z up the page): the running surface's outline, the
  // buildings, the obstacles as squares in their colours, the start and goal lines, and a
  // marker labelled "a<->b" where each swap of the answer is due (3 and 10 units past the
  // previous group's end, where the tutorial asks for the first and the second).
  static std::string ToSvg(const Entities::Stage& stage);
};

}  // namespace App::GameScene
