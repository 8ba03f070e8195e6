/*
 * Builds the runner's meshes from boxes and spheres and registers their builders by name when the
 * program starts. The limbs are modelled around their joints, so that rotating a node swings the
 * limb. The same parts, moved to standing positions, are joined into one mesh for the whole body.
 */
#include "app/game/squad/runner_art.h"

#include <vector>

#include "app/game/stage/stage_art.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/render_assets.h"

namespace App::GameScene::Entities {
namespace {

constexpr float ShoulderX = 0.32f;
constexpr float HipX = 0.12f;

const bool registered = [] {
  Engine::RenderAssets::RegisterMesh("Builtin/RunnerTorso", &RunnerArt::Torso);
  Engine::RenderAssets::RegisterMesh("Builtin/RunnerArm", &RunnerArt::Arm);
  Engine::RenderAssets::RegisterMesh("Builtin/RunnerLeg", &RunnerArt::Leg);
  Engine::RenderAssets::RegisterMesh("Builtin/RunnerHead", &StageArt::Sphere);
  Engine::RenderAssets::RegisterMesh("Builtin/RunnerBody", &RunnerArt::Body);
  for (UnitColor color : {UnitColor::Red, UnitColor::Yellow, UnitColor::Green}) {
    // The colour is captured by value because the builder can run after the loop variable is gone.
    Engine::RenderAssets::RegisterMesh(RunnerArt::EmblemMeshName(color), [color] { return StageArt::Emblem(color); });
  }
  return true;
}();

// Appends a mesh moved by an offset and scaled.
void Append(std::vector<Vec3>& vertices, std::vector<Vec3>& normals, std::vector<int>& triangles,
            const Engine::Mesh& part, const Vec3& scale, const Vec3& offset) {
  // Taken before anything is appended: a part's triangle indices count from its own first vertex
  // and must be shifted past those already there.
  const int base = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i < part.Vertices().size(); ++i) {
    vertices.push_back(part.Vertices()[i] * scale + offset);
    // Normals scale by the inverse, or they would tilt off the surface under an uneven scale; no
    // component of the scale may be zero.
    normals.push_back(Math::Normalize(part.Normals()[i] / scale));
  }
  for (int t : part.Triangles()) triangles.push_back(base + t);
}

}  // namespace

std::string RunnerArt::EmblemMeshName(UnitColor color) { return "Builtin/Emblem" + UnitColorExtension::Name(color); }

std::shared_ptr<Engine::Mesh> RunnerArt::Torso() {
  return Engine::MeshFactory::Box(Vec3(0.5f, 0.56f, 0.3f), Vec3(0.0f, 0.28f, 0.0f));
}

std::shared_ptr<Engine::Mesh> RunnerArt::Arm() {
  // Spans y from 0.03 down to -0.57, so the shoulder joint at the origin sits just inside the top.
  return Engine::MeshFactory::Box(Vec3(0.14f, 0.6f, 0.14f), Vec3(0.0f, -0.27f, 0.0f));
}

std::shared_ptr<Engine::Mesh> RunnerArt::Leg() {
  return Engine::MeshFactory::Box(Vec3(0.18f, 0.8f, 0.2f), Vec3(0.0f, -0.38f, 0.0f));
}

std::shared_ptr<Engine::Mesh> RunnerArt::Body() {
  std::vector<Vec3> vertices, normals;
  std::vector<int> triangles;
  const Vec3 one(1.0f);
  // Sunk 0.06 below the hips, while the legs reach 0.02 above them, so the parts overlap without a
  // gap.
  Append(vertices, normals, triangles, *Torso(), one, Vec3(0, HipHeight - 0.06f, 0));
  Append(vertices, normals, triangles, *StageArt::Sphere(), Vec3(HeadSize), Vec3(0, HeadHeight, 0));
  for (float side : {-1.0f, 1.0f}) {
    Append(vertices, normals, triangles, *Arm(), one, Vec3(side * ShoulderX, ShoulderHeight, 0));
    Append(vertices, normals, triangles, *Leg(), one, Vec3(side * HipX, HipHeight, 0));
  }
  auto mesh = std::make_shared<Engine::Mesh>("RunnerBody");
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

}  // namespace App::GameScene::Entities
