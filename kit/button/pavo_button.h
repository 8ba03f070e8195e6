// Pavobox button: the engine's button with three additions every screen relies on. Clicks
// pass a rate limiter chosen per button (a double tap cannot start an action twice), a long
// press raises its own event after a chosen time, and each event can play a sound effect
// through the sound manager. Listeners get the button itself, so one handler can serve
// several buttons and read their Data. Depends on engine/ui, engine/reactive and
// base/sounds.
//
// Template fields of "PavoButton" (defaults in brackets), besides those of every
// selectable (engine/ui/selectable.h):
//   "_clickSensitivity" ["Normal"]: "Sensitive" | "Normal" | "Dull" | "Once"
//   "_pressSpan" ["Normal"]: "Short" (1 s) | "Normal" (2 s) | "Long" (3 s)
//   "_preventOnClickAfterPress" [false], "_clickSound" [""], "_pressSound" [""]
#pragma once

#include <any>
#include <string>

#include "engine/core/object.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace Pavobox::UserInterfaces {

class PavoButton : public Engine::Button {
 public:
  enum class Sensitivity { Sensitive = 0, Normal = 1, Dull = 2, Once = 3 };
  // Milliseconds.
  enum class PressTime { Short = 1000, Normal = 2000, Long = 3000 };
  using Event = Engine::UiEvent<PavoButton&>;

  // Seconds during which further clicks are dropped after one passes; Once passes only the
  // first click ever, whatever its row says.
  static float ThrottleSeconds(Sensitivity sensitivity);

  // Clicks that passed the limiter (the engine button's own click is Engine::Button::OnClick).
  Event& OnClick() { return _onClick; }
  // Once per long press.
  Event& OnPressed() { return _onPressed; }

  Sensitivity ClickSensitivity() const { return _clickSensitivity; }
  // After the button has woken, the limiter starts over at once.
  void SetClickSensitivity(Sensitivity sensitivity);
  PressTime PressSpan() const { return _pressSpan; }
  // Only Short, Normal and Long are taken; any other number keeps the old span.
  void SetPressSpan(int milliseconds);
  void SetPressSpan(PressTime span) { SetPressSpan(static_cast<int>(span)); }

  // The first label on the button's object or below it, looked up again while none is found.
  Engine::Text* Text();
  // A long press has fired and not yet been consumed by a click or a new press.
  bool IsPressed() const { return _pressed; }

  // The click that ends a long press is swallowed.
  bool PreventOnClickAfterPress = false;
  // Played as sound effects; empty plays nothing.
  std::string ClickSound;
  std::string PressSound;
  // The owner's own value; the button never reads it.
  std::any Data;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BuildClickObserver();
  void BuildPressDetection();
  void HandleClick();
  static void PlaySound(const std::string& id);

  Event _onClick;
  Sensitivity _clickSensitivity = Sensitivity::Normal;
  Event _onPressed;
  PressTime _pressSpan = PressTime::Normal;
  Engine::Ref<Engine::Text> _text;
  bool _pressed = false;
  bool _onClicked = false;
  double _pressTime = 0.0;
  bool _awake = false;
  // Declared last: it detaches from the engine button's click before anything else goes.
  Engine::Reactive::Subscription _onClickObserver;
};

}  // namespace Pavobox::UserInterfaces
