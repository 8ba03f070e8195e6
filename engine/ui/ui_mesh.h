// The vertices a graphic draws: a triangle list (three vertices a triangle, six a quad: a
// text gives six per visible character, in reading order) in the graphic's own rectangle
// space, and the hook through which effects rewrite them when they are built.
#pragma once

#include <vector>

#include "engine/ui/ui_geometry.h"
#include "math/rgba.h"

namespace Engine {

struct UiVertex {
  Vec2 Position{0.0f};
  Rgba Color{1.0f};
  Vec2 Uv{0.0f};
  bool operator==(const UiVertex&) const = default;
};

struct UiMesh {
  std::vector<UiVertex> Vertices;

  void Clear() { Vertices.clear(); }
  // Two triangles over a box: bottom-left, top-left, top-right, then top-right,
  // bottom-right, bottom-left; uv's corners go to the same corners.
  void AddQuad(const UiRect& box, const UiRect& uv, const Rgba& color) {
    const UiVertex bl{box.Min, color, uv.Min};
    const UiVertex tl{{box.Min.x, box.Max.y}, color, {uv.Min.x, uv.Max.y}};
    const UiVertex tr{box.Max, color, uv.Max};
    const UiVertex br{{box.Max.x, box.Min.y}, color, {uv.Max.x, uv.Min.y}};
    Vertices.insert(Vertices.end(), {bl, tl, tr, tr, br, bl});
  }
};

// Implemented by components that rewrite the vertices of the graphic on their object (a
// gradient, an outline). Called, when enabled, each time the graphic builds its vertices,
// in the order of the object's components.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

}  // namespace Engine
