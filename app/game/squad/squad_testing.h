// Test support for the squad: the project's runner templates copied into a test runtime's
// assets folder, tracks on the runway-surface layer, and the squad set up as the game scene
// does. Used only by *_test.cpp files.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/track/run_way.h"
#include "app/game/track/track_testing.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/core/templates.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Testing {

inline std::string ReadProjectAsset(const std::string& relative) {
  std::ifstream in(std::filesystem::path(SQUADRUN_ASSETS) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The runner, its thrown body, their materials and the squad's dolly and cameras, as shipped.
inline void CopySquadTemplates(const Engine::Testing::TempDir& assets) {
  for (const char* file :
       {"Prefabs/PlayerUnit.json", "Prefabs/DeadPlayerUnit.json", "Prefabs/Squad.json", "Materials/Runner.json",
        "Materials/RunnerSkin.json", "Materials/RunnerEmblem.json", "Materials/RunnerEyes.json"}) {
    assets.Write(file, ReadProjectAsset(file));
  }
}

// Spawns "Prefabs/Track" over the chain, on the runway-surface layer, and builds it.
inline Entities::RunWay& BuildTrack(const Engine::Testing::TempDir& assets, const std::vector<ControlPoint>& points) {
  nlohmann::json entry = RunWayEntry(points, "");
  entry["name"] = "Track";
  entry["layer"] = "RunWaySurface";
  assets.Write("Prefabs/Track.json", entry.dump());
  WriteGoalFloor(assets);
  auto& runWay = *Engine::Templates::Instantiate("Prefabs/Track").GetComponent<Entities::RunWay>();
  runWay.Create();
  return runWay;
}

// The squad as the game scene sets it up: runners created, dolly initialised on the track at
// the given top speed, runners located.
struct Squad {
  Entities::PlayerUnitDolly* dolly = nullptr;
  Engine::VirtualCamera* tracking = nullptr;
  Engine::VirtualCamera* clear = nullptr;
  Entities::PlayerUnits units;

  Squad(const Entities::IRunWay& runWay, float speed) {
    Engine::SceneObject& root = Engine::Templates::Instantiate("Prefabs/Squad");
    dolly = root.GetComponentInChildren<Entities::PlayerUnitDolly>();
    for (Engine::VirtualCamera* camera : root.GetComponentsInChildren<Engine::VirtualCamera>()) {
      (camera->Owner().Name() == "Clear Camera" ? clear : tracking) = camera;
    }
    units = Entities::PlayerUnit::Create();
    dolly->Initialize(runWay, speed);
    dolly->LocatePlayerUnits(units);
  }
  Entities::PlayerUnit& Unit(int i) const { return *units[static_cast<std::size_t>(i)]; }
};

}  // namespace App::GameScene::Testing
