// Chooses a canvas scaler's match once, from the screen's shape: screens narrower than the
// 0.56 (width / height) the layouts are authored for fit the width (match 0), so nothing is
// cut at the sides; all others fit the height (match 1). Placed next to the CanvasScaler of
// every canvas in the game's scenes and templates.
//
// Template fields of "AdaptiveCanvasScaler": "_canvasScaler" (the CanvasScaler, {"ref":
// path}; the one on the same object when left out).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_scaler.h"
#include "math/vec.h"

namespace Pavobox::UserInterfaces {

class AdaptiveCanvasScaler final : public Engine::Component {
 public:
  static constexpr float ReferenceAspectRatio = 0.56f;

  // The match for a screen of that size in pixels.
  static float MatchFor(Vec2 screenSize);

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::CanvasScaler> _canvasScaler;
};

}  // namespace Pavobox::UserInterfaces
