/*
 * Maps the anchors a RectNode had on waking into the current safe area. Awake records them once;
 * Update then polls the area and calls Apply only on a change. Apply starts from the recorded
 * anchors each time, so repeated changes do not add up.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_node.h"

namespace Engine {

REGISTER_COMPONENT(SafeArea, "SafeArea");

namespace {

#ifdef __EMSCRIPTEN__
// The page keeps Module.squadrunSafeArea as [left, bottom, right, top], fractions of the
// window, from CSS's env(safe-area-inset-*); a page without it gives -1 (no insets).
EM_JS(float, ReadPageSafeArea, (int side), {
  const area = Module.squadrunSafeArea;
  return area && area.length == 4 ? area[side] : -1;
});
#endif

ScreenSafeArea PlatformSafeArea() {
#ifdef __EMSCRIPTEN__
  if (ReadPageSafeArea(0) >= 0.0f) {
    // Clamping the two corners to opposite sides of 0.5 keeps Max from falling below Min, so the
    // span in Apply is not negative.
    const Vec2 min(std::clamp(ReadPageSafeArea(0), 0.0f, 0.5f), std::clamp(ReadPageSafeArea(1), 0.0f, 0.5f));
    const Vec2 max(std::clamp(ReadPageSafeArea(2), 0.5f, 1.0f), std::clamp(ReadPageSafeArea(3), 0.5f, 1.0f));
    return {min, max};
  }
#endif
  return {};
}

// One source shared by every SafeArea, constructed on first use.
SafeArea::Source& CurrentSource() {
  static SafeArea::Source source;
  return source;
}

}  // namespace

ScreenSafeArea SafeArea::Current() { return CurrentSource() ? CurrentSource()() : PlatformSafeArea(); }

void SafeArea::SetSource(Source source) { CurrentSource() = std::move(source); }

void SafeArea::Awake() {
  const RectNode* node = Owner().GetComponent<RectNode>();
  if (!node) {
    Log::Warningf("SafeArea on '{}' has no RectNode: nothing to keep inside the safe area", Owner().Name());
    return;
  }
  _anchorMin = node->AnchorMin();
  _anchorMax = node->AnchorMax();
  Apply(Current());
}

void SafeArea::Update() {
  const ScreenSafeArea area = Current();
  if (!(area == _applied)) Apply(area);
}

void SafeArea::Apply(const ScreenSafeArea& area) {
  _applied = area;
  RectNode* node = Owner().GetComponent<RectNode>();
  if (!node) return;
  // The whole screen keeps the anchors exactly as the template gave them.
  if (area == ScreenSafeArea{}) {
    node->SetAnchors(_anchorMin, _anchorMax);
    return;
  }
  // With Min.x 0.02 and Max.x 0.98 the span is 0.96, so an anchor at 0.25 moves to 0.02 + 0.25 *
  // 0.96 = 0.26.
  const Vec2 span = area.Max - area.Min;
  node->SetAnchors(area.Min + _anchorMin * span, area.Min + _anchorMax * span);
}

}  // namespace Engine
