#include "kit/button/key_shortcut.h"

#include <array>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/world.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/selectable.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(KeyShortcut, "KeyShortcut");

namespace {

constexpr std::array<std::string_view, 8> KeyNames{"Left", "Right", "A", "D", "Space", "Enter", "Escape", "P"};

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

bool KeyShortcut::IsReady() const {
  if (!IsActiveAndEnabled() || IsDestroying()) return false;
  const auto* button = GetComponent<Engine::Selectable>();
  return button != nullptr && button->IsInteractable() && GetComponent<Engine::RectNode>() != nullptr;
}

bool KeyShortcut::Claims(Engine::Key key) {
  for (const KeyShortcut* shortcut : Engine::World::FindAll<KeyShortcut>()) {
    if (shortcut->_key == key && shortcut->IsReady()) return true;
  }
  return false;
}

void KeyShortcut::Update() {
  if (!Engine::Input::GetKeyDown(_key) || !IsReady()) return;
  Engine::ScriptedPointer& gestures = Engine::Input::Gestures();
  if (!gestures.Idle()) return;
  const Engine::UiRect rect = GetComponent<Engine::RectNode>()->ScreenRect();
  const Vec2 centre = (rect.Min + rect.Max) * 0.5f;
  gestures.Press(centre, 2);
  gestures.Release(centre);
}

}  // namespace Pavobox::UserInterfaces
