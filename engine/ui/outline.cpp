#include "engine/ui/outline.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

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
  if (!IsActiveAndEnabled()) return;
  const auto count = static_cast<std::ptrdiff_t>(mesh.Vertices.size());
  // The rim goes first so that the graphic draws over it.
  mesh.Vertices.resize(static_cast<std::size_t>(count) * (Copies + 1));
  auto graphic = mesh.Vertices.begin() + Copies * count;
  std::copy(mesh.Vertices.begin(), mesh.Vertices.begin() + count, graphic);
  for (int copy = 0; copy < Copies; ++copy) {
    const Vec2 shift = Shifts[static_cast<std::size_t>(copy)] * _effectDistance;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      UiVertex& v = mesh.Vertices[static_cast<std::size_t>(copy * count + i)];
      const UiVertex& own = graphic[i];
      v = own;
      v.Position += shift;
      v.Color = Rgba(_effectColor.r, _effectColor.g, _effectColor.b, _effectColor.a * own.Color.a);
    }
  }
}

}  // namespace Engine
