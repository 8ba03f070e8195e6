// A horizontal slider with a value from 0 to 1: pressing or dragging on it while
// interactable sets the value from where the pointer lies across its rectangle (left edge
// 0, right edge 1), rounded to 0 or 1 with whole numbers (a switch). The fill rectangle
// spans from its parent's left to the value (its anchor max x), the handle sits at the
// value (both its anchors' x). OnValueChanged gets each new value.
//
// Template fields of "Slider": "_value" [0] (0..1), "_wholeNumbers" [false], "_fillRect",
// "_handleRect" (RectNodes, {"ref": "path"}, optional), and those of every selectable.
#pragma once

#include "engine/ui/rect_node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace Engine {

class Slider : public Selectable {
 public:
  float Value() const { return _value; }
  // Clamped to 0..1 (and rounded with whole numbers); raises OnValueChanged on a change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);
  RectNode* FillRect() const { return _fillRect.Get(); }
  RectNode* HandleRect() const { return _handleRect.Get(); }
  void SetFillRect(RectNode* fill);
  void SetHandleRect(RectNode* handle);
  UiEvent<float>& OnValueChanged() { return _onValueChanged; }

  // The value for a screen point: its place across the slider's rectangle, clamped.
  float ValueAt(Vec2 screenPoint) const;

  PointerEventMask HandledEvents() const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  float Normalized(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();

  float _value = 0.0f;
  bool _wholeNumbers = false;
  Ref<RectNode> _fillRect;
  Ref<RectNode> _handleRect;
  UiEvent<float> _onValueChanged;
};

}  // namespace Engine
