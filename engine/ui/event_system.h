// Routes the primary pointer to the interface, every frame in its Update: the topmost
// raycast target under the pointer (canvases by descending sort order, graphics from the
// last drawn) gets, on its object and the objects above it, pointer enter and exit as the
// pointer moves over and off them; pointer down goes to the nearest object from the hit
// upwards that takes it (or else takes clicks), and pointer up to that same object, with a
// click when the pointer is released over it again. A press that moves 10 pixels starts a
// drag of the nearest object that takes drags (a scroll view, a slider); when that is not
// the pressed object, the press ends there with pointer up and no click. A turn of the
// mouse wheel goes as Scroll to the nearest object under the pointer that takes it.
//
// Process-wide: one object "EventSystem" kept across scene loads, made on first use
// (enabling a canvas asks for it). Disabling the component (SetEnabled(false)) routes
// nothing; a press in progress ends with pointer up and no click, and hovered objects get
// pointer exit. Only the first event system made routes; it is not placed in templates.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"

namespace Engine {

class EventSystem : public Component {
 public:
  static constexpr float DragThreshold = 10.0f;  // pixels

  // The event system that routes the pointer, made (with its object) when there is none.
  static EventSystem& Current();
  // The object of the topmost raycast target under a screen point, or none.
  static SceneObject* Raycast(Vec2 screenPoint);

  // The object the pointer went down on and that gets its up, or none.
  SceneObject* PressTarget() const { return _press.Get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateHover(SceneObject* hit, const PointerEventData& data);
  void Press(SceneObject* hit, PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(SceneObject* hit, PointerEventData& data);
  // Up to the pressed object, its click if asked, the end of a drag.
  void EndPress(const PointerEventData& data, bool click);

  std::vector<Ref<SceneObject>> _hovered;  // the hit object first, then its parents
  Ref<SceneObject> _press;
  Ref<SceneObject> _drag;
  bool _pressed = false;
  bool _dragging = false;
  Vec2 _pressPosition{0.0f};
  Vec2 _lastPosition{0.0f};
};

}  // namespace Engine
