// An outline around an interface graphic: its vertices drawn eight times more, shifted by the
// distance to each side and corner and in the outline's colour, before the graphic's own. A
// light glyph on a light ground (the tutorial's hand over the road) reads by its dark rim.
// Like Shadow, it is part of the graphic's mesh and follows every change of the graphic.
//
// Template fields of "Outline" (defaults in brackets): "_effectColor" [0, 0, 0, 0.5] (its
// alpha multiplies each vertex's own), "_effectDistance" [1, 1] (canvas units, each >= 0).
#pragma once

#include "engine/ui/graphic.h"
#include "math/vec.h"

namespace Engine {

class Outline final : public BaseMeshEffect {
 public:
  static constexpr int Copies = 8;

  const Rgba& EffectColor() const { return _effectColor; }
  void SetEffectColor(const Rgba& color);
  Vec2 EffectDistance() const { return _effectDistance; }
  void SetEffectDistance(Vec2 distance);

  void ModifyMesh(UiMesh& mesh) override;
  void ReadFields(FieldReader& reader) override;

 private:
  Rgba _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 _effectDistance{1.0f, 1.0f};
};

}  // namespace Engine
