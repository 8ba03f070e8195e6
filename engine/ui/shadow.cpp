/*
 * Doubles a graphic's vertex list: the first half becomes the shifted, recoloured copy, the second
 * stays the original. The setters mark the vertices dirty only when a value differs.
 */
#include "engine/ui/shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace Engine {

REGISTER_COMPONENT(Shadow, "Shadow");

void Shadow::ReadFields(FieldReader& reader) {
  reader.Read("_effectColor", _effectColor);
  if (reader.Read("_effectDistance", _effectDistance) &&
      !(std::isfinite(_effectDistance.x) && std::isfinite(_effectDistance.y))) {
    reader.Fail("_effectDistance", "must be finite");
  }
}

void Shadow::SetEffectColor(const Rgba& color) {
  if (_effectColor == color) return;
  _effectColor = color;
  SetVerticesDirty();
}

void Shadow::SetEffectDistance(Vec2 distance) {
  if (_effectDistance == distance) return;
  _effectDistance = distance;
  SetVerticesDirty();
}

void Shadow::ModifyMesh(UiMesh& mesh) {
  if (!IsActiveAndEnabled()) return;
  // The count is taken before the resize, as it marks where the original starts: 6 vertices become
  // 12, with the shadow in 0 to 5.
  const std::size_t count = mesh.Vertices.size();
  // The shadow goes first so that the graphic draws over it.
  mesh.Vertices.resize(2 * count);
  std::copy(mesh.Vertices.begin(), mesh.Vertices.begin() + static_cast<std::ptrdiff_t>(count),
            mesh.Vertices.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    UiVertex& v = mesh.Vertices[i];
    v.Position += _effectDistance;
    // The vertex gives only its alpha, so a shadow of alpha 0.5 under a vertex of alpha 0.5 gets
    // 0.25.
    v.Color = Rgba(_effectColor.r, _effectColor.g, _effectColor.b, _effectColor.a * v.Color.a);
  }
}

}  // namespace Engine
