/*
 * Works out a frame's cost from its render list and plan without drawing. GlRenderer keeps its own
 * tally while it draws a frame, so a change to the counting here has to be matched there.
 */
#include "engine/render/frame_stats.h"

#include "engine/render/draw_plan.h"
#include "engine/render/render_list.h"

namespace Engine {

FrameStats FrameStats::Planned(const RenderList& list, const DrawPlan& plan) {
  FrameStats stats;
  for (const auto* batches : {&plan.Opaque, &plan.Transparent}) {
    for (const DrawBatch& batch : *batches) {
      const int instances = static_cast<int>(batch.Draws.size());
      ++stats.DrawCalls;
      stats.Instances += instances;
      // Ten instances of a 12-triangle mesh add 120 triangles but one draw call.
      stats.Triangles += batch.MeshData->TriangleCount() * instances;
    }
  }
  if (list.Settings.SkyBox != nullptr) {
    ++stats.DrawCalls;
    ++stats.Triangles;
  }
  if (!list.Particles.empty()) {
    ++stats.DrawCalls;
    stats.Particles = static_cast<int>(list.Particles.size());
    stats.Triangles += 2 * stats.Particles;
  }
  stats.UiPasses = static_cast<int>(list.UiPasses.size());
  stats.Rejected = static_cast<int>(plan.Rejected.size());
  return stats;
}

}  // namespace Engine
