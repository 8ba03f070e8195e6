// Fits a canvas authored for a reference resolution to the screen: the scale factor is the
// width ratio, the height ratio, or a blend of the two in log space by the match weight
// (0 fits the width, 1 the height), so that a weight of 0.5 on a screen twice as wide and
// equally high scales by the square root of 2.
//
// Template fields of "CanvasScaler":
//   "_referenceResolution" [1080, 1920]   both above 0
//   "_matchWidthOrHeight" 0               0..1
#pragma once

#include "engine/core/component.h"
#include "math/vec.h"

namespace Engine {

class CanvasScaler final : public Component {
 public:
  Vec2 ReferenceResolution() const { return _referenceResolution; }
  // Sizes at or below 0 are refused with a warning.
  void SetReferenceResolution(Vec2 resolution);
  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  // Clamped to 0..1.
  void SetMatchWidthOrHeight(float match);

  // Screen pixels per canvas unit on a screen of that size (1 for an empty screen).
  float ScaleFactor(Vec2 screenSize) const;

  void ReadFields(FieldReader& reader) override;

 private:
  Vec2 _referenceResolution{1080.0f, 1920.0f};
  float _matchWidthOrHeight = 0.0f;
};

}  // namespace Engine
