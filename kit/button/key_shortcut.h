// A desktop key for a button: when the key goes down while the button can be pressed, a
// tap lands at the button's centre through the pointer path, so the button clicks exactly
// as under a finger (its limiter and sound included). Depends on engine/ui and engine/input.
//
// Template fields of "KeyShortcut": "_key" (required): "Enter" | "Escape" | "Space" |
// "Left" | "Right" | "A" | "D" | "P". An object may carry several, one per key. The object needs a RectNode and a
// Selectable (a button).
#pragma once

#include "engine/core/component.h"
#include "engine/input/pointer_input.h"

namespace Pavobox::UserInterfaces {

class KeyShortcut final : public Engine::Component {
 public:
  Engine::Key GetKey() const { return _key; }
  // Whether the button would take its key now (shown, interactable).
  bool IsReady() const;
  // Whether some ready shortcut answers the key, so other key handling leaves it alone.
  static bool Claims(Engine::Key key);

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Update() override;

 private:
  Engine::Key _key = Engine::Key::Enter;
};

}  // namespace Pavobox::UserInterfaces
