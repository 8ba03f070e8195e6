// Test support for the interface: a headless runtime with a scripted pointer and one
// canvas, builders of rectangles in canvas pixels, and a component that records the pointer
// events its object gets. Used only by *_test.cpp files.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_node.h"

namespace Engine::Testing {

class UiTestScene {
 public:
  explicit UiTestScene(Vec2 screen = {1080.0f, 1920.0f}) : pointer(screen) {
    env.runtime.SetPointerSource(&pointer);
    env.runtime.RunFrames(1);  // the input takes the screen size
  }

  // An object whose rectangle is `rect` in its parent's space, measured from the parent's
  // bottom-left corner (anchors and pivot at 0, 0).
  SceneObject& Box(const std::string& name, UiRect rect, SceneObject* parent = nullptr) {
    SceneObject& object = World::Create(name, &(parent ? *parent : canvasObject).GetNode());
    RectNode& node = object.AddComponent<RectNode>();
    node.SetAnchoring({Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), rect.Min, rect.Size()});
    return object;
  }
  Image& AddImage(const std::string& name, UiRect rect, SceneObject* parent = nullptr, Rgba color = Rgba(1.0f)) {
    Image& image = Box(name, rect, parent).AddComponent<Image>();
    image.SetColor(color);
    return image;
  }
  // Down in one frame, up in the next, at the same point.
  void Tap(Vec2 at) {
    pointer.Press(at);
    pointer.Release(at);
    env.runtime.RunFrames(2);
  }

  TestRuntime env;
  ScriptedPointer pointer;
  SceneObject& canvasObject = World::Create("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
};

// Records the events of the given types that reach its object, by name ("Down", "Click").
class EventRecorder : public Component, public IPointerHandler {
 public:
  // Enter, exit, down, up and click; drags only when asked.
  static constexpr PointerEventMask PointerEvents = 0x1F;

  PointerEventMask HandledEvents() const override { return mask; }
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override {
    static const char* const names[] = {"Enter",     "Exit", "Down",    "Up",    "Click",
                                        "BeginDrag", "Drag", "EndDrag", "Scroll"};
    events.emplace_back(names[static_cast<int>(type)]);
    positions.push_back(data.Position);
  }

  PointerEventMask mask = PointerEvents;
  std::vector<std::string> events;
  std::vector<Vec2> positions;
};

}  // namespace Engine::Testing
