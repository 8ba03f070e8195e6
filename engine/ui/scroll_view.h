// Vertical scrolling of a content rectangle inside a viewport: dragging moves the content
// with the pointer, held between its top at the viewport's top and its bottom at the
// viewport's bottom (content shorter than the viewport stays top-aligned); the viewport
// clips drawing and hits (a RectMask is added to it). A drag starts on any raycast target
// inside (a transparent Image on the viewport catches the empty parts). Buttons inside
// still click on a tap; a drag that starts on one releases it without a click. The mouse
// wheel over it scrolls too: a notch away from the player shows what lies above.
//
// Template fields of "ScrollView": "_content" (RectNode, {"ref": "path"}, required),
// "_viewport" (RectNode, optional: the scroll view's own), "_wheelStep" [120] (above 0: the
// content's units one wheel notch moves it, about three lines of body text).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_node.h"

namespace Engine {

class ScrollView : public Component, public IPointerHandler {
 public:
  RectNode* Content() const { return _content.Get(); }
  void SetContent(RectNode* content) { _content = content; }
  // The viewport: the one set, else the scroll view's own rectangle.
  RectNode* Viewport() const;
  void SetViewport(RectNode* viewport);
  float WheelStep() const { return _wheelStep; }
  void SetWheelStep(float step) { _wheelStep = step; }

  // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's
  // bottom; 1 when the content fits.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);

  PointerEventMask HandledEvents() const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void Awake() override;
  // Keeps the content within its limits as it changes size.
  void LateUpdate() override { MoveContent(0.0f); }

 private:
  struct Limits {
    float Top;      // the content's top edge now, screen pixels
    float Lowest;   // where its top may go: the viewport's top ...
    float Highest;  // ... up to where its bottom meets the viewport's bottom
  };
  std::optional<Limits> CurrentLimits() const;
  // Moves the content's top by screen pixels, within its limits.
  void MoveContent(float screenDy);
  // Screen pixels per unit of the content's anchored position, or 0.
  float PixelsPerUnit() const;
  void EnsureMask();

  Ref<RectNode> _content;
  Ref<RectNode> _viewport;
  float _wheelStep = 120.0f;
};

}  // namespace Engine
