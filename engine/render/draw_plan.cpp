#include "engine/render/draw_plan.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

namespace Engine {

namespace {

// Equal hashes of different pairs cost only time, as the map still compares the pointers
// themselves.
struct PairHash {
  std::size_t operator()(const std::pair<const Mesh*, const Material*>& key) const {
    const auto a = reinterpret_cast<std::uintptr_t>(key.first);
    const auto b = reinterpret_cast<std::uintptr_t>(key.second);
    return std::hash<std::uintptr_t>{}(a * 31u + b);
  }
};

// Empty text means the draw can be used. The order matters: the later messages read the mesh's
// name and the material, which the first two checks have shown to exist.
std::string ProblemOf(const MeshDraw& draw) {
  if (draw.Mesh == nullptr) return "no mesh";
  if (draw.Material == nullptr) return fmt::format("mesh \"{}\" has no material", draw.Mesh->Name());
  if (draw.Material->ShaderKind() == Material::Kind::SkyGradient) {
    return fmt::format("mesh \"{}\": material \"{}\" is a sky material", draw.Mesh->Name(), draw.Material->Name());
  }
  return draw.Mesh->Problem();
}

// From the camera to the centre of the draw's bounds, squared.
float DistanceSquared(const MeshDraw& draw, const Vec3& cameraPosition) {
  // The centre is moved to world space first. Squared distances sort the same way as distances, so
  // no square root is needed.
  const Vec3 center = Vec3(draw.World * glm::vec4(draw.Mesh->GetBounds().Center(), 1.0f));
  const Vec3 offset = center - cameraPosition;
  return Math::Dot(offset, offset);
}

// From the camera to the nearest point of the draw's bounds in the world (the box around its
// corners), squared; zero inside. A long mesh under the camera (the runway) is as near as its
// nearest part, however far its centre is.
float NearestDistanceSquared(const MeshDraw& draw, const Vec3& cameraPosition) {
  const Bounds& local = draw.Mesh->GetBounds();
  Vec3 low(std::numeric_limits<float>::max());
  Vec3 high(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 p((corner & 1) ? local.Max.x : local.Min.x, (corner & 2) ? local.Max.y : local.Min.y,
                      (corner & 4) ? local.Max.z : local.Min.z, 1.0f);
    const Vec3 world = Vec3(draw.World * p);
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  const Vec3 offset = glm::clamp(cameraPosition, low, high) - cameraPosition;
  return Math::Dot(offset, offset);
}

}  // namespace

DrawPlan DrawPlan::Build(std::span<const MeshDraw> draws, const Vec3& cameraPosition) {
  DrawPlan plan;
  std::unordered_map<std::pair<const Mesh*, const Material*>, std::size_t, PairHash> batchOf;
  std::vector<std::pair<float, std::uint32_t>> blended;

  for (std::uint32_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& draw = draws[i];
    if (std::string problem = ProblemOf(draw); !problem.empty()) {
      plan.Rejected.push_back({i, std::move(problem)});
      continue;
    }
    if (draw.Mesh->Triangles().empty()) continue;
    const bool transparent = draw.Material->IsTransparent() || (draw.ColorOverride && draw.ColorOverride->a < 1.0f);
    if (transparent) {
      blended.emplace_back(DistanceSquared(draw, cameraPosition), i);
      continue;
    }
    const auto key = std::make_pair(draw.Mesh.get(), draw.Material.get());
    const auto [it, added] = batchOf.try_emplace(key, plan.Opaque.size());
    if (added) plan.Opaque.push_back({key.first, key.second, {}});
    plan.Opaque[it->second].Draws.push_back(i);
  }

  // Opaque draws near to far by the nearest point of their bounds, and batches by their
  // nearest draw, so that a depth test skips what is hidden before it is shaded (a software
  // rasteriser's biggest saving). Untextured batches go before textured ones: a texture lookup
  // is most of a textured pixel's cost, and what an untextured draw covers first (obstacles on
  // the runway, runners before buildings) a textured one behind it does not pay for, while the
  // untextured pixels a textured draw later covers cost little.
  std::vector<float> nearness(draws.size(), 0.0f);
  for (DrawBatch& batch : plan.Opaque) {
    for (std::uint32_t i : batch.Draws) nearness[i] = NearestDistanceSquared(draws[i], cameraPosition);
    std::stable_sort(batch.Draws.begin(), batch.Draws.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return nearness[a] < nearness[b]; });
  }
  std::stable_sort(plan.Opaque.begin(), plan.Opaque.end(), [&](const DrawBatch& a, const DrawBatch& b) {
    const bool aTextured = a.MaterialData->MainTexture() != nullptr;
    const bool bTextured = b.MaterialData->MainTexture() != nullptr;
    if (aTextured != bTextured) return bTextured;
    return nearness[a.Draws.front()] < nearness[b.Draws.front()];
  });

  std::stable_sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, i] : blended) {
    plan.Transparent.push_back({draws[i].Mesh.get(), draws[i].Material.get(), {i}});
  }
  return plan;
}

}  // namespace Engine
