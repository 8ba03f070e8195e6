// A drop shadow under an interface graphic: its vertices drawn once more, shifted and in the
// shadow's colour, before the graphic's own. Being part of the graphic's mesh, the shadow
// follows every change of the graphic (a score counting up, a stage number) with no second
// object to keep in step.
//
// Template fields of "Shadow" (defaults in brackets): "_effectColor" [0, 0, 0, 0.5] (its alpha
// multiplies each vertex's own), "_effectDistance" [1, -1] (canvas units, x right, y up).
#pragma once

#include "engine/ui/graphic.h"
#include "math/vec.h"

namespace Engine {

class Shadow final : public BaseMeshEffect {
 public:
  const Rgba& EffectColor() const { return _effectColor; }
  void SetEffectColor(const Rgba& color);
  Vec2 EffectDistance() const { return _effectDistance; }
  void SetEffectDistance(Vec2 distance);

  void ModifyMesh(UiMesh& mesh) override;
  void ReadFields(FieldReader& reader) override;

 private:
  Rgba _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 _effectDistance{1.0f, -1.0f};
};

}  // namespace Engine
