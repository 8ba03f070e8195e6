/*
 * Adds one shifted, recoloured copy of a graphic's mesh; the setters mark the vertices dirty only
 * when a value really changes.
 */
#include "engine/ui/shadow.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/ui/shifted_copies.h"

namespace Engine {

REGISTER_COMPONENT(Shadow, "Shadow");

void Shadow::ReadFields(FieldReader& reader) {
  reader.Read("_effectColor", _effectColor);
  // Infinity or NaN here would spread to the position of every shifted vertex.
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
  // A disabled shadow leaves the mesh as it came.
  if (!IsActiveAndEnabled()) return;
  PrependShiftedCopies(mesh, std::span<const Vec2>(&_effectDistance, 1), _effectColor);
}

}  // namespace Engine
