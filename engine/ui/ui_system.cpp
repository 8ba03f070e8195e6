/*
 * Keeps the lists through which a runtime finds its canvases and event systems, and owns the
 * render pass and the fonts. The entries are Refs that can become null, so lookups skip null and
 * dying objects, and adding or removing an entry also clears the null ones from that list.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/scene_graph.h"
#include "engine/core/service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_render_pass.h"

namespace Engine {
namespace {

template <typename T>
void Remove(std::vector<Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == nullptr || r.Get() == &item; });
}

}  // namespace

UiSystem::UiSystem() : _pass(std::make_shared<UiRenderPass>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete FontLibrary, which the header
// only declares.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Current() { return Service<UiSystem>::Get(); }

void UiSystem::AfterSceneStart() {
  for (const auto& object : Service<SceneGraph>::Get().Objects()) {
    if (object->IsDestroying()) continue;
    for (const Text* text : object->GetComponents<Text>()) text->WarmGlyphs();
  }
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // Removing first prevents duplicates and moves a canvas added again to the end: A, B becomes B,
  // A, which the stable sort keeps for equal sort orders.
  Remove(_canvases, canvas);
  _canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { Remove(_canvases, canvas); }

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : _canvases) {
    Canvas* canvas = ref.Get();
    if (canvas && !canvas->IsDestroying() && canvas->IsActiveAndEnabled() && canvas->IsRoot()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
  return roots;
}

// Nested canvases count too, as IsRoot is not asked.
bool UiSystem::HasCanvas() const {
  return std::any_of(_canvases.begin(), _canvases.end(), [](const Ref<Canvas>& r) {
    return r.Get() != nullptr && !r->IsDestroying() && r->IsActiveAndEnabled();
  });
}

void UiSystem::AddEventSystem(EventSystem& system) {
  Remove(_eventSystems, system);
  _eventSystems.emplace_back(&system);
}

void UiSystem::RemoveEventSystem(EventSystem& system) { Remove(_eventSystems, system); }

// When the first one is being destroyed, the next in the list takes over.
EventSystem* UiSystem::PrimaryEventSystem() const {
  for (const Ref<EventSystem>& ref : _eventSystems) {
    if (EventSystem* system = ref.Get(); system && !system->IsDestroying()) return system;
  }
  return nullptr;
}

FontLibrary& UiSystem::Fonts() {
  if (!_fonts) _fonts = std::make_unique<FontLibrary>();
  return *_fonts;
}

}  // namespace Engine
