// Turns a frame's mesh draws into batches: opaque draws grouped by mesh and material (one
// instanced call each), near to far within a batch and batches by their nearest draw,
// untextured batches before textured ones, then blended draws one by one from far to near.
// Opaque distances are to the nearest point of the draws' bounds, blended ones to their
// centres. Draws that cannot be drawn are set aside with the reason. Pure: no GPU.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/render_list.h"

namespace Engine {

struct DrawBatch {
  const Mesh* MeshData = nullptr;
  const Material* MaterialData = nullptr;
  std::vector<std::uint32_t> Draws;  // indices into the frame's mesh draws
};

struct RejectedDraw {
  std::uint32_t Draw = 0;
  std::string Reason;
};

struct DrawPlan {
  std::vector<DrawBatch> Opaque;       // untextured first, each kind nearest first
  std::vector<DrawBatch> Transparent;  // one draw each, farthest first
  std::vector<RejectedDraw> Rejected;

  static DrawPlan Build(std::span<const MeshDraw> draws, const Vec3& cameraPosition);
};

}  // namespace Engine
