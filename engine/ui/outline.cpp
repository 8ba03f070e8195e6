/*
 * Gives a graphic a rim by putting eight shifted copies of its vertices ahead of its own. The
 * setters mark the graphic dirty, and the rebuild that follows runs ModifyMesh with the new colour
 * and distance.
 */
#include "engine/ui/outline.h"

#include <array>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/ui/shifted_copies.h"

namespace Engine {

REGISTER_COMPONENT(Outline, "Outline");

namespace {

// The eight shifts, as multiples of the distance: sides first, then corners.
constexpr std::array<Vec2, Outline::Copies> Shifts{Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1),  Vec2(0, -1),
                                                   Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)};

}  // namespace

void Outline::ReadFields(FieldReader& reader) {
  reader.Read("_effectColor", _effectColor);
  if (reader.Read("_effectDistance", _effectDistance) &&
      !(std::isfinite(_effectDistance.x) && std::isfinite(_effectDistance.y) && _effectDistance.x >= 0.0f &&
        _effectDistance.y >= 0.0f)) {
    reader.Fail("_effectDistance", "must be finite and not negative");
  }
}

void Outline::SetEffectColor(const Rgba& color) {
  // An equal colour returns early, so setting it every frame does not force a rebuild.
  if (_effectColor == color) return;
  _effectColor = color;
  SetVerticesDirty();
}

void Outline::SetEffectDistance(Vec2 distance) {
  if (_effectDistance == distance) return;
  _effectDistance = distance;
  SetVerticesDirty();
}

void Outline::ModifyMesh(UiMesh& mesh) {
  // The mesh passes through untouched when the effect is off; the rebuild requested by OnDisable
  // then shows no rim.
  if (!IsActiveAndEnabled()) return;
  std::array<Vec2, Copies> shifts;
  // Multiplied per axis: distance (5, 3) turns the shift (-1, 1) into (-5, 3).
  for (std::size_t i = 0; i < Copies; ++i) shifts[i] = Shifts[i] * _effectDistance;
  PrependShiftedCopies(mesh, shifts, _effectColor);
}

}  // namespace Engine
