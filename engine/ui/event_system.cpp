/*
 * Turns the pointer's state into events once per frame: a single raycast gives the hit that hover,
 * wheel, press and release all work from, in that order. Targets are found by climbing the parents
 * from the hit. The pressed object and the one to drag are chosen when the pointer goes down and
 * kept until the press ends, so later frames compare with them instead of searching again.
 * Handlers run inside these calls and may disable or destroy things, so targets are kept as refs.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/service.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace Engine {
namespace {

constexpr PointerEventMask DragEvents =
    MaskOf(PointerEventType::BeginDrag) | MaskOf(PointerEventType::Drag) | MaskOf(PointerEventType::EndDrag);

// The enabled handlers on the object that take any of the events.
std::vector<Ref<Component>> HandlersOn(const SceneObject& object, PointerEventMask mask) {
  std::vector<Ref<Component>> found;
  for (const auto& c : object.Components()) {
    if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    if (const auto* handler = dynamic_cast<const IPointerHandler*>(c.get());
        handler && (handler->HandledEvents() & mask)) {
      found.emplace_back(c.get());
    }
  }
  return found;
}

// The first object from this one upwards with a handler for any of the events.
SceneObject* Nearest(SceneObject* from, PointerEventMask mask) {
  // A disabled handler counts as none, so the climb goes on past it to the parents.
  for (Node* n = from ? &from->GetNode() : nullptr; n; n = n->Parent()) {
    if (!HandlersOn(n->Owner(), mask).empty()) return &n->Owner();
  }
  return nullptr;
}

void Send(SceneObject* object, PointerEventType type, const PointerEventData& data) {
  if (object == nullptr) return;
  // The list is taken before the first handler runs, and each entry is checked again on its turn,
  // since an earlier handler may have disabled or destroyed it.
  for (const Ref<Component>& ref : HandlersOn(*object, MaskOf(type))) {
    Component* c = ref.Get();
    if (c && !c->IsDestroying() && c->IsActiveAndEnabled())
      dynamic_cast<IPointerHandler*>(c)->OnPointerEvent(type, data);
  }
}

}  // namespace

EventSystem& EventSystem::Current() {
  if (EventSystem* existing = UiSystem::Current().PrimaryEventSystem()) return *existing;
  SceneObject& object = World::Create("EventSystem");
  World::DontDestroyOnLoad(object);
  return object.AddComponent<EventSystem>();
}

SceneObject* EventSystem::Raycast(Vec2 screenPoint) {
  const std::vector<Canvas*> canvases = UiSystem::Current().RootCanvases();
  std::vector<UiElement> elements;
  // Both lists run from bottom to top, so both are walked backwards and the first match is the
  // topmost.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    elements.clear();
    CanvasLayout::CollectRaycastGraphics(**canvas, elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->Item->RaycastTarget() || !e->BlocksRaycasts) continue;
      // The clip is in screen pixels and takes the point as it is; the rectangle is in the
      // object's own space and needs the inverse map. Without an inverse there is no hit.
      if (e->Clip && !e->Clip->Contains(screenPoint)) continue;
      const auto toLocal = e->Placement.ToScreen.Inverse();
      if (toLocal && e->Placement.Rect.Contains(toLocal->Apply(screenPoint))) return &e->Item->Owner();
    }
  }
  return nullptr;
}

// Registration lasts until OnDestroy, whatever the enabled state, so Current still finds a
// disabled system.
void EventSystem::Awake() { UiSystem::Current().AddEventSystem(*this); }

void EventSystem::OnDestroy() { UiSystem::Current().RemoveEventSystem(*this); }

void EventSystem::Update() {
  if (UiSystem::Current().PrimaryEventSystem() != this) return;
  const PointerInput& pointer = Service<PointerInput>::Get();
  PointerEventData data;
  data.Position = pointer.Position();
  data.Delta = data.Position - _lastPosition;
  data.PressPosition = _pressPosition;
  data.Dragging = _dragging;
  _lastPosition = data.Position;
  SceneObject* hit = Raycast(data.Position);
  UpdateHover(hit, data);
  if (pointer.Wheel() != 0.0f) {
    data.Wheel = pointer.Wheel();
    Send(Nearest(hit, MaskOf(PointerEventType::Scroll)), PointerEventType::Scroll, data);
    data.Wheel = 0.0f;
  }
  if (pointer.Down()) Press(hit, data);
  // Press comes before Release so that a tap within one frame gives both; the frame of the press
  // itself never counts as movement.
  if (_pressed && pointer.Held() && !pointer.Down()) Move(data);
  if (_pressed && pointer.Up()) Release(hit, data);
}

void EventSystem::OnDisable() {
  PointerEventData data;
  data.Position = _lastPosition;
  data.PressPosition = _pressPosition;
  if (_pressed) EndPress(data, false);
  for (const Ref<SceneObject>& hovered : _hovered) Send(hovered.Get(), PointerEventType::PointerExit, data);
  _hovered.clear();
}

void EventSystem::UpdateHover(SceneObject* hit, const PointerEventData& data) {
  std::vector<Ref<SceneObject>> chain;
  for (Node* n = hit ? &hit->GetNode() : nullptr; n; n = n->Parent()) chain.emplace_back(&n->Owner());
  for (const Ref<SceneObject>& old : _hovered) {
    // Exits go out before enters, and an object in both chains gets neither.
    if (std::find(chain.begin(), chain.end(), old) == chain.end()) Send(old.Get(), PointerEventType::PointerExit, data);
  }
  for (const Ref<SceneObject>& now : chain) {
    if (std::find(_hovered.begin(), _hovered.end(), now) == _hovered.end())
      Send(now.Get(), PointerEventType::PointerEnter, data);
  }
  _hovered = std::move(chain);
}

void EventSystem::Press(SceneObject* hit, PointerEventData& data) {
  _pressed = true;
  _dragging = false;
  _pressPosition = data.PressPosition = data.Position;
  SceneObject* press = Nearest(hit, MaskOf(PointerEventType::PointerDown));
  // An object that takes clicks but not downs still has to be remembered here, or Release could
  // not match it.
  _press = press ? press : Nearest(hit, MaskOf(PointerEventType::PointerClick));
  _drag = Nearest(hit, DragEvents);
  Send(_press.Get(), PointerEventType::PointerDown, data);
}

void EventSystem::Move(PointerEventData& data) {
  SceneObject* drag = _drag.Get();
  if (drag == nullptr) return;
  // Straight distance from the press point, not the path travelled: 6 right and 8 down is exactly
  // 10 and starts the drag.
  if (!_dragging && Math::Length(data.Position - _pressPosition) >= DragThreshold) {
    _dragging = data.Dragging = true;
    Send(drag, PointerEventType::BeginDrag, data);
    if (_press.Get() != drag) {
      Send(_press.Get(), PointerEventType::PointerUp, data);
      // With the press gone, Release finds no pressed object and sends no click.
      _press.Reset();
    }
  }
  if (_dragging && data.Delta != Vec2(0.0f)) Send(drag, PointerEventType::Drag, data);
}

void EventSystem::Release(SceneObject* hit, PointerEventData& data) {
  SceneObject* press = _press.Get();
  EndPress(data, press != nullptr && Nearest(hit, MaskOf(PointerEventType::PointerClick)) == press);
}

void EventSystem::EndPress(const PointerEventData& data, bool click) {
  SceneObject* press = _press.Get();
  SceneObject* drag = _dragging ? _drag.Get() : nullptr;
  // Cleared before the sends, so a handler that disables the system does not end the same press
  // twice through OnDisable.
  _press.Reset();
  _drag.Reset();
  _pressed = false;
  _dragging = false;
  Send(press, PointerEventType::PointerUp, data);
  if (click) Send(press, PointerEventType::PointerClick, data);
  Send(drag, PointerEventType::EndDrag, data);
}

}  // namespace Engine
