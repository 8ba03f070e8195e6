/*
 * Turns the screen's width over height into a match of 0 or 1 and sets it on the canvas scaler in
 * Awake. No later frame is involved, so a resized screen keeps the first value.
 */
#include "kit/scaler/adaptive_canvas_scaler.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(AdaptiveCanvasScaler, "AdaptiveCanvasScaler");

void AdaptiveCanvasScaler::ReadFields(Engine::FieldReader& reader) { reader.Read("_canvasScaler", _canvasScaler); }

float AdaptiveCanvasScaler::MatchFor(Vec2 screenSize) {
  const float aspect = screenSize.x / screenSize.y;
  // Strictly below: 560 x 1000 equals the reference and gives 1, while 559 x 1000 gives 0.
  return aspect < ReferenceAspectRatio ? 0.0f : 1.0f;
}

void AdaptiveCanvasScaler::Awake() {
  if (!_canvasScaler) _canvasScaler = GetComponent<Engine::CanvasScaler>();
  Engine::CanvasScaler* scaler = _canvasScaler.Get();
  if (scaler == nullptr) {
    Engine::Log::Warningf("AdaptiveCanvasScaler on '{}' has no canvas scaler to set", Owner().Name());
    return;
  }
  scaler->SetMatchWidthOrHeight(MatchFor(Engine::Input::ScreenSize()));
}

}  // namespace Pavobox::UserInterfaces
