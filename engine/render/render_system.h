// Turns the scene into a frame: gathers the first live camera, the light, every live mesh
// renderer and particle system (from the scene's live lists) into a RenderList, and hands it
// to the renderer (the null renderer until a window installs the OpenGL one). Also owns the
// scene's render settings (sky material, fog colour), which stay until the next scene sets its own.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"

namespace Engine {

class SceneGraph;

class RenderSystem final : public IEngineSystem {
 public:
  explicit RenderSystem(SceneGraph& graph);

  // The current runtime's render system.
  static RenderSystem& Current();
  // The current scene's render settings.
  static RenderSettings& Settings() { return Current()._list.Settings; }

  void SetRenderer(std::unique_ptr<IRenderer> renderer) { _renderer = std::move(renderer); }
  IRenderer& Renderer() { return *_renderer; }
  void SetTarget(const RenderTarget& target) { _target = target; }
  // Off, Render does nothing: a headless run that nobody watches skips the frame's plan.
  void SetPlanning(bool planning) { _planning = planning; }
  // Drawn over the picture every frame its Gather says so, in the order added.
  void AddUiPass(std::shared_ptr<IUiPass> pass) { _uiPasses.push_back(std::move(pass)); }
  const RenderTarget& Target() const { return _target; }

  // Fills the list from the scene (exposed for tests and benchmarks).
  const RenderList& Gather();
  void Render() override;
  // Hands every live mesh renderer of the new scene, seen or not, to the renderer's Prepare.
  void AfterSceneStart() override;

 private:
  SceneGraph& _graph;
  std::unique_ptr<IRenderer> _renderer;
  std::vector<std::shared_ptr<IUiPass>> _uiPasses;
  RenderTarget _target;
  RenderList _list;
  bool _planning = true;
};

}  // namespace Engine
