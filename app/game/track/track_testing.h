// Test support: runway and stage templates written into a test runtime's assets folder, and
// the small templates a stage build spawns. Used only by *_test.cpp files.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/testing/test_runtime.h"
#include "math/vec.h"

namespace App::GameScene::Testing {

struct ControlPoint {
  Vec3 position{0.0f};
  Vec3 euler{0.0f};  // degrees, as templates write rotations
};

// A straight chain along +z from 0 to length with the handle midway.
inline std::vector<ControlPoint> Straight(float length) {
  return {{Vec3(0, 0, 0)}, {Vec3(0, 0, length / 2)}, {Vec3(0, 0, length)}};
}

// The "RunWay" object entry with its control points P0.. as children; extra fields are
// merged into the RunWay component.
inline nlohmann::json RunWayEntry(const std::vector<ControlPoint>& points, const std::string& prefix,
                                  const nlohmann::json& extra = nlohmann::json::object()) {
  nlohmann::json path = nlohmann::json::array();
  nlohmann::json children = nlohmann::json::array();
  for (std::size_t k = 0; k < points.size(); ++k) {
    const std::string name = fmt::format("P{}", k);
    path.push_back({{"ref", prefix + name}});
    const ControlPoint& p = points[k];
    children.push_back({{"name", name},
                        {"position", {p.position.x, p.position.y, p.position.z}},
                        {"rotation", {p.euler.x, p.euler.y, p.euler.z}},
                        {"components", {{{"type", "RunWayPath"}}}}});
  }
  nlohmann::json component = {{"type", "RunWay"}, {"_path", path}, {"_width", 6}};
  component.update(extra);
  return {{"name", "RunWay"}, {"components", {component}}, {"children", children}};
}

// "Prefabs/Stages/GoalFloor": an empty marker object.
inline void WriteGoalFloor(const Engine::Testing::TempDir& assets) {
  assets.Write("Prefabs/Stages/GoalFloor.json", R"({"name": "GoalFloor"})");
}

// Writes "Prefabs/Track", whose root is the runway itself.
inline void WriteTrack(const Engine::Testing::TempDir& assets, const std::vector<ControlPoint>& points,
                       const nlohmann::json& extra = nlohmann::json::object()) {
  nlohmann::json entry = RunWayEntry(points, "", extra);
  entry["name"] = "Track";
  assets.Write("Prefabs/Track.json", entry.dump());
  WriteGoalFloor(assets);
}

// Plain versions of what a stage build spawns: obstacles with trigger boxes, a two-fragment
// burst, buildings with storeys, two clouds and the goal floor.
inline void WriteCourseTemplates(const Engine::Testing::TempDir& assets) {
  for (const char* color : {"Red", "Yellow", "Green"}) {
    assets.Write(std::string("Prefabs/Obstacles/") + color + ".json", std::string(R"({"name": ")") + color +
                                                                          R"(Obstacle", "components": [
                   {"type": "Obstacle", "_color": ")" + color + R"(", "_garbageTemplate": "Prefabs/Effects/Garbage"},
                   {"type": "BoxCollider", "_isTrigger": true, "_center": [0, 0.8, 0], "_size": [1.4, 1.6, 0.6]}]})");
  }
  assets.Write("Materials/Plain.json", R"({"Shader": "Lit", "Color": "#FFFFFF"})");
  assets.Write("Prefabs/Effects/Garbage.json", R"({"name": "Garbage",
    "components": [{"type": "Garbage", "_baseMaterial": "Materials/Plain", "_lifeTime": 1}],
    "children": [
      {"name": "Pushed", "position": [0, 1, 0], "scale": 0.3, "components": [
        {"type": "MeshFilter", "_mesh": "Builtin/Box"}, {"type": "MeshRenderer", "_material": "Materials/Plain"},
        {"type": "BoxCollider"}, {"type": "Rigidbody", "_mass": 1.5, "_useGravity": false}]},
      {"name": "Loose", "position": [0, 2, 0], "components": [
        {"type": "MeshFilter", "_mesh": "Builtin/Box"}, {"type": "MeshRenderer", "_material": "Materials/Plain"}]}]})");
  assets.Write(
      "Prefabs/Props/Building.json",
      R"({"name": "Building", "components": [{"type": "Building", "_floor": "Prefabs/Props/Floor", "_top": "Prefabs/Props/Top"}]})");
  assets.Write("Prefabs/Props/Floor.json", R"({"name": "Floor"})");
  assets.Write("Prefabs/Props/Top.json", R"({"name": "Top"})");
  assets.Write("Prefabs/Clouds/A.json", R"({"name": "CloudA", "position": [0, 3, 0]})");
  assets.Write("Prefabs/Clouds/B.json", R"({"name": "CloudB"})");
  WriteGoalFloor(assets);
}

// Writes "Prefabs/Stages/<name>": a stage over the given chain; stageFields are merged into
// the Stage component, runWayFields into the RunWay component.
inline void WriteStage(const Engine::Testing::TempDir& assets, const std::string& name,
                       const std::vector<ControlPoint>& points, const nlohmann::json& stageFields,
                       const nlohmann::json& runWayFields = nlohmann::json::object()) {
  nlohmann::json stage = {{"type", "Stage"}, {"_runWay", {{"ref", "RunWay"}}}};
  stage.update(stageFields);
  const nlohmann::json root = {
      {"name", name}, {"components", {stage}}, {"children", {RunWayEntry(points, "RunWay/", runWayFields)}}};
  assets.Write("Prefabs/Stages/" + name + ".json", root.dump());
}

}  // namespace App::GameScene::Testing
