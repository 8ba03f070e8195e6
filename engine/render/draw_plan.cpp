/*
 * Decides what is drawn in a frame and in which order. Build looks at each draw once: it rejects
 * those with a problem, skips empty meshes, sets transparent ones aside and groups the opaque ones
 * by mesh and material. It then sorts the opaque batches near to far and the transparent draws far
 * to near. The plan refers to draws by their index in the given span, so it is only meaningful
 * together with that span.
 */
#include "engine/render/draw_plan.h"

#include <algorithm>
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
    // An empty mesh is not a problem, so it is left out without being listed in Rejected.
    if (draw.Mesh->Triangles().empty()) continue;
    // An override with alpha below 1 makes an opaque material blend, but one with alpha 1 does not
    // make a transparent material opaque.
    const bool transparent = draw.Material->IsTransparent() || (draw.ColorOverride && draw.ColorOverride->a < 1.0f);
    if (transparent) {
      blended.emplace_back(DistanceSquared(draw, cameraPosition), i);
      continue;
    }
    const auto key = std::make_pair(draw.Mesh.get(), draw.Material.get());
    // The offered value is the index a new batch would get; for a known pair it is ignored and the
    // stored index is used. An index stays valid when Opaque grows, where a pointer might not.
    const auto [it, added] = batchOf.try_emplace(key, plan.Opaque.size());
    if (added) plan.Opaque.push_back({key.first, key.second, {}});
    plan.Opaque[it->second].Draws.push_back(i);
  }

  // Opaque draws near to far, and batches by their nearest draw, so that a depth test skips
  // what is hidden before it is shaded (a software rasteriser's biggest saving).
  std::vector<float> nearness(draws.size(), 0.0f);
  for (DrawBatch& batch : plan.Opaque) {
    for (std::uint32_t i : batch.Draws) nearness[i] = DistanceSquared(draws[i], cameraPosition);
    std::stable_sort(batch.Draws.begin(), batch.Draws.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return nearness[a] < nearness[b]; });
  }
  // Needs the sort above, which put each batch's nearest draw in front. No batch is empty, as each
  // is created together with its first draw.
  std::stable_sort(plan.Opaque.begin(), plan.Opaque.end(), [&](const DrawBatch& a, const DrawBatch& b) {
    return nearness[a.Draws.front()] < nearness[b.Draws.front()];
  });

  // Blending needs what lies behind to be drawn first. Each draw gets a batch of its own, as
  // grouping by mesh and material could break this order; equal distances keep the order given.
  std::stable_sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, i] : blended) {
    plan.Transparent.push_back({draws[i].Mesh.get(), draws[i].Material.get(), {i}});
  }
  return plan;
}

}  // namespace Engine
