#include "engine/ui/ui_frame.h"

#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_system.h"

namespace Engine {
namespace {

void Emit(UiFrame& frame, const UiElement& e, const UiMesh& mesh) {
  const Rgba multiplier = e.Item->Tint() * Rgba(1.0f, 1.0f, 1.0f, e.Alpha);
  if (mesh.Vertices.empty() || multiplier.a <= 0.0f) return;
  const std::size_t first = frame.Vertices.size();
  // Inside out, so that the first vertex sets both corners.
  UiRect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const UiVertex& v : mesh.Vertices) {
    const Vec2 p = e.Placement.ToScreen.Apply(v.Position);
    bounds.Min = glm::min(bounds.Min, p);
    bounds.Max = glm::max(bounds.Max, p);
    frame.Vertices.push_back({p, v.Color * multiplier, v.Uv});
  }
  // Bounds are known only after the vertices are mapped, so a graphic wholly outside its clip is
  // taken back out.
  if (e.Clip && e.Clip->Intersect(bounds).IsEmpty()) {
    frame.Vertices.resize(first);
    return;
  }
  const int count = static_cast<int>(frame.Vertices.size() - first);
  const UiTextureRef texture = e.Item->MainTexture();
  // Only the last batch may grow, which keeps the drawing order: textures A, B, A give three
  // batches.
  if (!frame.Batches.empty() && frame.Batches.back().Texture == texture && frame.Batches.back().Clip == e.Clip) {
    frame.Batches.back().Count += count;
  } else {
    frame.Batches.push_back({texture, e.Clip, static_cast<int>(first), count});
  }
  ++frame.Graphics;
}

}  // namespace

void UiFrame::Gather() {
  Vertices.clear();
  Batches.clear();
  Canvases = 0;
  Graphics = 0;
  ScreenSize = Input::ScreenSize();
  // The glyph atlas starts over, if it must, before any label is built from it.
  if (FontLibrary* fonts = UiSystem::Current().FontsInUse()) fonts->BeginFrame();
  std::vector<UiElement> elements;
  for (const Canvas* canvas : UiSystem::Current().RootCanvases()) {
    CanvasLayout::CollectGraphics(*canvas, elements);
    ++Canvases;
  }
  // Every mesh is built before any is copied: a label that grows the glyph atlas changes
  // the texture coordinates of labels built before it, which then build again below.
  for (const UiElement& e : elements) e.Item->Mesh({e.Placement.Rect, e.ScaleFactor});
  for (const UiElement& e : elements) Emit(*this, e, e.Item->Mesh({e.Placement.Rect, e.ScaleFactor}));
}

}  // namespace Engine
