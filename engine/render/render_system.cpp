/*
 * Builds a RenderList from the scene graph's live components once per rendered frame and passes it
 * to the renderer with the target. One list is reused between frames: its draws are cleared, while
 * camera, light and settings persist. After a scene starts, a separate list without culling lets
 * the renderer prepare meshes before they are first seen.
 */
#include "engine/render/render_system.h"

#include "engine/core/scene_graph.h"
#include "engine/core/service.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"

namespace Engine {

namespace {

// The mesh to draw: its far version where it looks small enough. pixelsAtUnitDepth: the
// pixels of the picture's height that one unit spans at depth 1.
const std::shared_ptr<Mesh>& MeshToDraw(const std::shared_ptr<Mesh>& mesh, const glm::mat4& world,
                                        const CameraView& camera, float pixelsAtUnitDepth) {
  if (!mesh->FarVersion()) return mesh;
  const Vec3 center = Vec3(world * glm::vec4(mesh->GetBounds().Center(), 1.0f));
  const float depth = Math::Dot(center - camera.Position, camera.Forward());
  // A unit at this depth spans pixelsAtUnitDepth / depth pixels. Multiplying instead avoids
  // dividing by zero and keeps the full mesh for negative depths. With 1372 and a limit of 20,
  // depth 75 gives 1500, so the far version is drawn; depth 60 gives 1200, so it is not.
  const bool small = depth * mesh->FarVersionBelowPixels() > pixelsAtUnitDepth;
  return small ? mesh->FarVersion() : mesh;
}

}  // namespace

RenderSystem::RenderSystem(SceneGraph& graph) : _graph(graph), _renderer(std::make_unique<NullRenderer>()) {
  _target.Width = 720;
  _target.Height = 1280;
  _target.Picture = {0, 0, 720, 1280};
}

RenderSystem& RenderSystem::Current() { return Service<RenderSystem>::Get(); }

const RenderList& RenderSystem::Gather() {
  _list.ClearDraws();
  SceneGraph& graph = _graph;
  // With no live camera the previous view stays in the list; the light below behaves the same way.
  if (const Camera* camera = graph.FirstLive<Camera>()) _list.Camera = camera->View(_target.Picture.Aspect());
  if (const Light* light = graph.FirstLive<Light>()) {
    _list.Light.Color = light->Color();
    _list.Light.Intensity = light->Intensity();
    _list.Light.Rotation = light->GetNode().Rotation();
  }
  // Must follow the camera update, as the frustum is built from this frame's view. Past FogEnd a
  // mesh would show only fog colour.
  const Frustum frustum(_list.Camera, _list.Settings.Fog ? _list.Settings.FogEnd : 0.0f);
  // Entry [1][1] is the cotangent of half the vertical field of view: 640 * 2.1445 = 1372 for 50
  // degrees and a height of 1280.
  const float pixelsAtUnitDepth =
      0.5f * static_cast<float>(_target.Picture.Height) * _list.Camera.ProjectionMatrix()[1][1];
  graph.ForEachLive<MeshRenderer>([&](MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    if (!filter || !filter->Mesh() || !renderer.SharedMaterial()) return;
    const glm::mat4 world = renderer.GetNode().LocalToWorld();
    if (!frustum.BoundsVisible(filter->Mesh()->GetBounds(), world)) return;
    _list.Meshes.push_back(
        {MeshToDraw(filter->Mesh(), world, _list.Camera, pixelsAtUnitDepth), renderer.SharedMaterial(), world, {}});
  });
  graph.ForEachLive<ParticleSystem>([&](const ParticleSystem& system) {
    for (const auto& p : system.Particles())
      _list.Particles.push_back({p.position, system.SizeOf(p), system.ColorOf(p)});
  });
  for (const auto& pass : _uiPasses) {
    if (pass->Gather()) _list.UiPasses.push_back(pass);
  }
  return _list;
}

void RenderSystem::AfterSceneStart() {
  if (!_planning) return;
  RenderList all;
  _graph.ForEachLive<MeshRenderer>([&](MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    if (!filter || !filter->Mesh() || !renderer.SharedMaterial()) return;
    // The far version too: the frame that first shows one far away uploads nothing either.
    for (const auto& mesh : {filter->Mesh(), filter->Mesh()->FarVersion()}) {
      // FarVersion may be null, which is skipped here.
      if (mesh) all.Meshes.push_back({mesh, renderer.SharedMaterial(), glm::mat4(1.0f), {}});
    }
  });
  _renderer->Prepare(all);
}

void RenderSystem::Render() {
  // With planning off Gather is skipped too, so UI passes are not asked to collect anything.
  if (_planning) _renderer->Render(Gather(), _target);
}

}  // namespace Engine
