// What one rendered frame cost, counted the same way by every renderer.
#pragma once

#include <string>
#include <vector>

namespace Engine {

struct RenderList;
struct DrawPlan;

struct FrameStats {
  int DrawCalls = 0;
  int Triangles = 0;  // every instance's triangles, the sky's one, two per particle
  int Instances = 0;  // mesh draws actually drawn
  int Particles = 0;
  int UiPasses = 0;
  int Rejected = 0;  // mesh draws refused (see the renderer's Problems)

  // The cost of drawing the list as planned: one call per batch, one for the sky when
  // there is a sky material, one for all particles.
  static FrameStats Planned(const RenderList& list, const DrawPlan& plan);
  bool operator==(const FrameStats&) const = default;
};

}  // namespace Engine
