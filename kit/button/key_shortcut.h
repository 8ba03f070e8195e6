// A desktop key for a button or a tap area: when the key goes down while the target can be
// pressed, a tap lands on it through the pointer path, so it answers exactly as under a
// finger (a button's limiter and sound included). The tap lands on a point of the object
// that the pointer would reach (its centre, or else near an edge or a corner): a window
// over it, or a panel over the middle of an area, leaves the shortcut to what is on top.
// Depends on engine/ui and engine/input.
//
// Template fields of "KeyShortcut": "_key" (required): "Enter" | "Escape" | "Space" |
// "Left" | "Right" | "A" | "D" | "P". The object needs a RectNode and a Selectable (a button,
// ready while interactable) or an EventTrigger (a tap area, ready while enabled). An object
// may carry several, one per key.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/input/pointer_input.h"

namespace Pavobox::UserInterfaces {

class KeyShortcut final : public Engine::Component {
 public:
  Engine::Key GetKey() const { return _key; }
  // Whether the target would take its key now (shown, interactable or enabled, reachable).
  bool IsReady() const { return TapPoint().has_value(); }
  // Where its tap lands on the screen, or none while it is not ready.
  std::optional<Vec2> TapPoint() const;
  // Whether some ready shortcut answers the key, so other key handling leaves it alone.
  static bool Claims(Engine::Key key);

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Update() override;

 private:
  bool TargetTakesInput() const;
  Engine::Key _key = Engine::Key::Enter;
};

}  // namespace Pavobox::UserInterfaces
