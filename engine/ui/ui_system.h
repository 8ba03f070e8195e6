// The interface's share of a runtime: the enabled canvases, the event systems, the fonts
// with their glyph atlas, and the render pass it hands to the render system. Widgets
// register themselves; game code does not use it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"

namespace Engine {

class Canvas;
class EventSystem;
class FontLibrary;
class UiRenderPass;

class UiSystem final : public IEngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;

  static UiSystem& Current();

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Outermost enabled canvases by ascending sort order, ties in the order they were enabled.
  std::vector<Canvas*> RootCanvases() const;
  bool HasCanvas() const;

  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  // The event system that routes the pointer: the first one made; none before.
  EventSystem* PrimaryEventSystem() const;

  // Opened on first use.
  FontLibrary& Fonts();
  // The fonts if a label has used them, else none.
  FontLibrary* FontsInUse() const { return _fonts.get(); }

  // Rasterises the glyphs of every label of the scene, hidden ones included (a result
  // screen, a window), while the load's frame draws nothing.
  void AfterSceneStart() override;
  const std::shared_ptr<UiRenderPass>& Pass() const { return _pass; }

 private:
  std::vector<Ref<Canvas>> _canvases;
  std::vector<Ref<EventSystem>> _eventSystems;
  std::unique_ptr<FontLibrary> _fonts;
  std::shared_ptr<UiRenderPass> _pass;
};

}  // namespace Engine
