/*
 * Computes the canvas scale from a screen size, a reference resolution and a match weight.
 * Template loading reports bad values through the reader, while the setters refuse or clamp them,
 * which keeps the ratios in ScaleFactor defined.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace Engine {

REGISTER_COMPONENT(CanvasScaler, "CanvasScaler");

void CanvasScaler::ReadFields(FieldReader& reader) {
  if (reader.Read("_referenceResolution", _referenceResolution) &&
      (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f)) {
    reader.Fail("_referenceResolution", "must be above 0 in both width and height");
  }
  if (reader.Read("_matchWidthOrHeight", _matchWidthOrHeight) &&
      !(_matchWidthOrHeight >= 0.0f && _matchWidthOrHeight <= 1.0f)) {
    reader.Fail("_matchWidthOrHeight", "must be from 0 (width) to 1 (height)");
  }
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
  if (resolution.x <= 0.0f || resolution.y <= 0.0f) {
    Log::Warningf("CanvasScaler on '{}': reference resolution {} x {} refused, it must be above 0", Owner().Name(),
                  resolution.x, resolution.y);
    return;
  }
  _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f); }

float CanvasScaler::ScaleFactor(Vec2 screenSize) const {
  // An empty screen would put 0 into the logarithm; returning 1 also keeps the division in
  // Canvas::Rect valid.
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
  const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
  // For a 540 x 1920 screen, the default reference and weight 0.25, the logs are -1 and 0, the
  // blend is -0.75 and the scale about 0.595.
  return std::exp2(logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
}

}  // namespace Engine
