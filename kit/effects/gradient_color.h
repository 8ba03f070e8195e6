// Tints an interface graphic with two gradients at once, multiplied into its own vertex
// colours: bottom to top and left to right, over the box of the whole mesh or, for a text,
// of every character (every six vertices) on its own. It rewrites the vertices through the
// engine's mesh-modifier hook whenever the graphic rebuilds them, with a vertex list lent by
// UIEffectListPool, so a rebuild allocates nothing once the lists have grown.
//
// Template fields of "GradientColor" (defaults in brackets): "_colorTop", "_colorBottom",
// "_colorLeft", "_colorRight" [white], "_gradientOffsetVertical",
// "_gradientOffsetHorizontal" [0] (-1..1, added to the gradient position),
// "_splitTextGradient" [false]. Needs a graphic on the same object.
#pragma once

#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_mesh.h"
#include "math/rgba.h"

namespace Pavobox::Effects {

class GradientColor final : public Engine::BaseMeshEffect {
 public:
  // Vertices of one character quad: two triangles.
  static constexpr int TextVert = 6;

  const Rgba& ColorTop() const { return _colorTop; }
  const Rgba& ColorBottom() const { return _colorBottom; }
  const Rgba& ColorLeft() const { return _colorLeft; }
  const Rgba& ColorRight() const { return _colorRight; }
  // A changed colour or offset asks the graphic to rebuild; an unchanged one does nothing.
  void SetColorTop(const Rgba& color) { SetColor(_colorTop, color); }
  void SetColorBottom(const Rgba& color) { SetColor(_colorBottom, color); }
  void SetColorLeft(const Rgba& color) { SetColor(_colorLeft, color); }
  void SetColorRight(const Rgba& color) { SetColor(_colorRight, color); }
  float GradientOffsetVertical() const { return _gradientOffsetVertical; }
  float GradientOffsetHorizontal() const { return _gradientOffsetHorizontal; }
  // Clamped to -1..1; not a number is refused with a warning.
  void SetGradientOffsetVertical(float offset) { SetOffset(_gradientOffsetVertical, offset); }
  void SetGradientOffsetHorizontal(float offset) { SetOffset(_gradientOffsetHorizontal, offset); }
  bool SplitTextGradient() const { return _splitTextGradient; }
  void SetSplitTextGradient(bool split);

  void ModifyMesh(Engine::UiMesh& mesh) override;
  // Recolours a triangle stream in place.
  void ModVertices(std::vector<Engine::UiVertex>& vertices) const;
  // Asks the graphic, if there is one, to rebuild its vertices.
  void Actualizar() const { SetVerticesDirty(); }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  void SetColor(Rgba& field, const Rgba& color);
  void SetOffset(float& field, float offset);

  Rgba _colorTop{1.0f};
  Rgba _colorBottom{1.0f};
  Rgba _colorLeft{1.0f};
  Rgba _colorRight{1.0f};
  float _gradientOffsetVertical = 0.0f;
  float _gradientOffsetHorizontal = 0.0f;
  bool _splitTextGradient = false;
};

}  // namespace Pavobox::Effects
