/*
 * Builds the draw plan for each frame, reports rejected meshes and keeps the planned statistics,
 * leaving the render target unused; asking for a screenshot throws.
 */
#include "engine/render/null_renderer.h"

#include <stdexcept>

#include <fmt/format.h>

namespace Engine {

void NullRenderer::Render(const RenderList& list, const RenderTarget&) {
  const DrawPlan plan = DrawPlan::Build(list.Meshes, list.Camera.Position);
  ReportRejected(plan);
  _lastFrame = FrameStats::Planned(list, plan);
  ++_frames;
}

void NullRenderer::Screenshot(const std::string& path) {
  throw std::runtime_error(fmt::format("{}: the headless renderer has no picture to save", path));
}

}  // namespace Engine
