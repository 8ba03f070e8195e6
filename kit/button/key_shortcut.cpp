#include "kit/button/key_shortcut.h"

#include <array>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/selectable.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(KeyShortcut, "KeyShortcut");

namespace {

constexpr std::array<std::string_view, 8> KeyNames{"Left", "Right", "A", "D", "Space", "Enter", "Escape", "P"};

// Where a tap may land, as fractions of the rectangle: the centre first, then just inside
// the middle of each edge, then the corners.
constexpr float Inset = 0.04f;
constexpr std::array<Vec2, 9> TapCandidates{
    Vec2(0.5f, 0.5f),          Vec2(0.5f, Inset),         Vec2(0.5f, 1.0f - Inset),
    Vec2(Inset, 0.5f),         Vec2(1.0f - Inset, 0.5f),  Vec2(Inset, Inset),
    Vec2(1.0f - Inset, Inset), Vec2(Inset, 1.0f - Inset), Vec2(1.0f - Inset, 1.0f - Inset)};

}  // namespace

void KeyShortcut::ReadFields(Engine::FieldReader& reader) {
  std::string name;
  reader.Require("_key", name);
  for (std::size_t i = 0; i < KeyNames.size(); ++i) {
    if (name == KeyNames[i]) {
      _key = static_cast<Engine::Key>(i);
      return;
    }
  }
  reader.Fail("_key",
              "expected one of \"Enter\", \"Escape\", \"Space\", \"Left\", \"Right\", \"A\", \"D\", \"P\", got \"" +
                  name + "\"");
}

bool KeyShortcut::TargetTakesInput() const {
  if (const auto* button = GetComponent<Engine::Selectable>()) return button->IsInteractable();
  const auto* area = GetComponent<Engine::EventTrigger>();
  return area != nullptr && area->IsActiveAndEnabled();
}

std::optional<Vec2> KeyShortcut::TapPoint() const {
  if (!IsActiveAndEnabled() || IsDestroying() || !TargetTakesInput()) return std::nullopt;
  const auto* rect = GetComponent<Engine::RectNode>();
  if (rect == nullptr) return std::nullopt;
  const Engine::UiRect screen = rect->ScreenRect();
  for (const Vec2 at : TapCandidates) {
    const Vec2 point = screen.Min + at * (screen.Max - screen.Min);
    const Engine::SceneObject* hit = Engine::EventSystem::Raycast(point);
    // The pointer's events go from the hit upwards: a hit on a part of the target reaches it.
    if (hit != nullptr && (hit == &Owner() || hit->GetNode().IsDescendantOf(GetNode()))) return point;
  }
  return std::nullopt;
}

bool KeyShortcut::Claims(Engine::Key key) {
  for (const KeyShortcut* shortcut : Engine::World::FindAll<KeyShortcut>()) {
    if (shortcut->_key == key && shortcut->IsReady()) return true;
  }
  return false;
}

void KeyShortcut::Update() {
  if (!Engine::Input::GetKeyDown(_key)) return;
  const std::optional<Vec2> at = TapPoint();
  if (!at) return;
  // Queued behind any gesture still playing, never dropped.
  Engine::ScriptedPointer& gestures = Engine::Input::Gestures();
  gestures.Press(*at, 2);
  gestures.Release(*at);
}

}  // namespace Pavobox::UserInterfaces
