// Draws the interface over the 3D picture: the UI system hands this pass to the render
// system, which adds it to every frame in which a canvas is active, after the pass gathered
// the canvases into a UiFrame, and the OpenGL
// renderer calls Draw with the picture as viewport (the null renderer only counts it).
// Draw streams the frame's vertices into one buffer and issues one draw per batch with
// alpha blending, scissoring the batches of scroll views; textures go to the GPU once
// (a streamed texture again into the same GPU texture when its pixels change, the glyph
// atlas again only for rows that changed). The GL objects belong to the context
// current at the first Draw; they are released with the pass if that context is still
// current then, and otherwise left to the context, which frees them when it goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/ui/ui_frame.h"

namespace Engine {

class UiSystem;

class UiRenderPass final : public IUiPass {
 public:
  struct DrawStats {
    int DrawCalls = 0;
    int Vertices = 0;
    int TexturesCreated = 0;  // GPU textures made during the draw
    int TexturesUpdated = 0;  // streamed textures whose new pixels were uploaded
    int AtlasRowsUploaded = 0;
  };

  explicit UiRenderPass(const UiSystem& ui);
  ~UiRenderPass() override;

  // Gathers the canvases; false when no canvas is active.
  bool Gather() override;

  const UiFrame& Frame() const { return _frame; }
  void Draw(const Viewport& picture) override;
  const DrawStats& LastDraw() const { return _lastDraw; }
  // Draws a pixel with every kind of texture the pass samples (see GlRenderer::Warm), so a
  // driver that compiles pipelines at first use does so at start-up; the next frame clears it.
  void Warm(const Viewport& picture);
  // The same draws one at a time, for a host that spreads them over the frames after its
  // first: false once the last is drawn, and from then on.
  bool WarmNext(const Viewport& picture);

 private:
  struct GlState;
  // Makes the GL objects for the current context when needed, streams the vertices and
  // sets the state every draw shares; false when nothing can be drawn.
  bool Begin(const Viewport& picture, const std::vector<UiVertex>& vertices, Vec2 screenSize);
  // One draw of the warm-up (Begin done): its step's texture, clipped to a pixel in the second half.
  void WarmDraw(const Viewport& picture, const std::vector<unsigned>& textures, int step);
  const UiSystem& _ui;
  UiFrame _frame;
  std::unique_ptr<GlState> _gl;
  DrawStats _lastDraw;
  // The warm-up drawn a step at a time: the steps drawn, and its textures while steps remain.
  int _warmSteps = 0;
  std::vector<unsigned> _warmTextures;
};

}  // namespace Engine
