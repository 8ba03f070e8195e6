// The OpenGL 3.3 core renderer: forward shading with one directional light and ambient,
// textured materials, linear fog, a gradient sky behind everything, instanced meshes grouped
// by mesh and material, blended draws far to near, particles as camera-facing quads, then
// the UI passes. Without multisampling it draws straight into the window's back buffer;
// multisampled frames are drawn into a framebuffer of their own and copied in. Screenshots
// read the last frame before the window swaps. Needs a current GL context, from creation to
// destruction: destroy the renderer before the window that owns the context.
#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace Engine {

class GlRenderer final : public IRenderer {
 public:
  struct Options {
    // Multisampling; 0 or 1 for none. Automatic: 4 on a GPU, none on a software rasteriser
    // (llvmpipe draws on the CPU, where 4 samples cost about five times the frame).
    int Samples = AutomaticSamples;
    static constexpr int AutomaticSamples = -1;
    // On a software rasteriser, frames with a sky that fill the window clear neither colour
    // nor depth: each uses the half of the depth range the frame before did not (a clear
    // costs a pass over every pixel). Off, every frame clears both.
    bool KeepDepth = true;
  };

  // Throws std::runtime_error when the context is older than 3.3. Each program is built at its
  // first draw, which throws std::runtime_error when its shaders do not build.
  static std::unique_ptr<GlRenderer> Create(const Options& options);
  static std::unique_ptr<GlRenderer> Create() { return Create(Options{}); }
  ~GlRenderer() override;

  void Render(const RenderList& list, const RenderTarget& target) override;
  void Finish() override;
  void Prepare(const RenderList& list) override;
  // GPU copies held of meshes and of textures (tests).
  std::size_t GpuMeshes() const;
  std::size_t GpuTextures() const;
  // Draws one small thing of every kind the renderer draws (lit and unlit, opaque and
  // transparent meshes, the sky, a particle) into the target, in both depth halves, which
  // the next frame covers:
  // a driver that compiles its pipelines on first use (llvmpipe does, for 20 to 100 ms each)
  // then does so here, at start-up, instead of in the frame that first shows one.
  void Warm(const RenderTarget& target);
  // The same draws a step at a time (the sky, then the particle, then each mesh, each with the
  // sky and in both depth halves), for a host that spreads them over the frames after its
  // first: false once the last is drawn, and from then on.
  bool WarmNext(const RenderTarget& target);
  // Writes the last frame's picture (without the bars) as a PNG.
  void Screenshot(const std::string& path) override;

 private:
  struct State;
  explicit GlRenderer(std::unique_ptr<State> state);
  std::unique_ptr<State> _state;
};

}  // namespace Engine
