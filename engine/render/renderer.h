// Rendering: plain frame descriptions (meshes, materials, textures, camera, light, sky and
// fog settings, particles, UI passes) drawn by one of two back ends behind IRenderer: the
// null renderer for headless runs and tests, and the OpenGL 3.3 renderer (gl_renderer.h).
// Depends on math/, SDL2_image (textures, screenshots), OpenGL (gl_api.h, GL back end only),
// nlohmann-json (material files) and fmt. Knows nothing of scene objects: the scene fills a
// RenderList each frame.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/draw_plan.h"
#include "engine/render/frame_stats.h"
#include "engine/render/render_list.h"
#include "engine/render/viewport.h"

namespace Engine {

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  // Draws one frame into the target's picture (bars around it are cleared to black).
  virtual void Render(const RenderList& list, const RenderTarget& target) = 0;
  // Makes the GPU copies of the list's meshes and textures without drawing: a scene load
  // does it, so that the scene's first frame has nothing left to upload.
  virtual void Prepare(const RenderList& /*list*/) {}
  // Blocks until the last frame is completely drawn (for timing).
  virtual void Finish() = 0;
  // Writes the last frame's picture as a PNG; throws std::runtime_error naming the file.
  virtual void Screenshot(const std::string& path) = 0;

  const FrameStats& LastFrame() const { return _lastFrame; }
  // Problems first met in the last frame; the same problem is reported only once.
  const std::vector<std::string>& Problems() const { return _problems; }

 protected:
  // Replaces Problems with the plan's refused draws not reported before.
  void ReportRejected(const DrawPlan& plan);

  FrameStats _lastFrame;

 private:
  std::vector<std::string> _problems;
  std::unordered_set<std::string> _reported;
};

}  // namespace Engine
