// A horizontal slider with a value from 0 to 1: pressing or dragging on it while
// interactable sets the value from where the pointer lies across its rectangle (left edge
// 0, right edge 1). With whole numbers it has two values, 0 and 1, and is a switch: a tap
// (down and up without a drag) anywhere on it flips it, since a finger on a switch's middle
// or knob means "the other state"; a drag still sets it by where the pointer lies, rounded.
// The fill rectangle spans from its parent's left to the value (its anchor max x); the
// handle's anchors sit at the value and it is shifted by its own width so that it stays
// inside its parent: its left edge on the parent's left at 0, its right edge on the right
// at 1. OnValueChanged gets each new value.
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
  // Whole numbers: two values, flipped by a tap.
  bool IsSwitch() const { return _wholeNumbers; }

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
