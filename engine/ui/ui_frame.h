// One frame of the interface as plain data: the vertices of every active canvas's graphics
// in screen pixels, tint and canvas-group alpha applied, cut into batches that share a
// texture and a clip rectangle (consecutive graphics in drawing order). Needs no GPU.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {

struct UiBatch {
  UiTextureRef Texture;
  std::optional<UiRect> Clip;  // screen pixels
  int First = 0;               // first vertex
  int Count = 0;               // vertices, a multiple of three
};

struct UiFrame {
  Vec2 ScreenSize{0.0f};  // the pixels the vertices are in (the input's screen size)
  std::vector<UiVertex> Vertices;
  std::vector<UiBatch> Batches;
  int Canvases = 0;
  int Graphics = 0;  // drawn: visible, not fully transparent, not clipped away

  // Fills the frame from the current runtime's canvases, by ascending sort order.
  void Gather();
};

}  // namespace Engine
