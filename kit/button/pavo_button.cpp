/*
 * Two paths run side by side and meet in HandleClick. The engine button's click goes through the
 * limiter subscription to HandleClick, which plays the sound and raises the button's own event.
 * Meanwhile the event trigger's handlers note when a pointer went down, and Update compares that
 * time with the chosen span to raise the long press. The _pressed flag joins the two: it tells the
 * click that ends a hold from a plain one.
 */
#include "kit/button/pavo_button.h"

#include <array>
#include <string_view>

#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/reactive/observable.h"
#include "engine/ui/event_trigger.h"

namespace Engine {

using Pavobox::UserInterfaces::PavoButton;

template <>
struct FieldCodec<PavoButton::Sensitivity> {
  // The index of the matching name is cast to the enum, so Names must keep the enum's order:
  // "Dull" at index 2 gives Sensitivity::Dull. A value that is not a string goes straight to Fail.
  static PavoButton::Sensitivity Decode(const nlohmann::json& value, FieldReader& reader) {
    static constexpr std::array<std::string_view, 4> Names{"Sensitive", "Normal", "Dull", "Once"};
    if (value.is_string()) {
      for (std::size_t i = 0; i < Names.size(); ++i) {
        if (value.get_ref<const std::string&>() == Names[i]) return static_cast<PavoButton::Sensitivity>(i);
      }
    }
    reader.Fail(R"(expected one of "Sensitive", "Normal", "Dull", "Once", got )" + value.dump());
  }
};

template <>
struct FieldCodec<PavoButton::PressTime> {
  // Names only: the number 1000 equals none of the strings and ends in Fail, although it is the
  // value behind Short.
  static PavoButton::PressTime Decode(const nlohmann::json& value, FieldReader& reader) {
    if (value == "Short") return PavoButton::PressTime::Short;
    if (value == "Normal") return PavoButton::PressTime::Normal;
    if (value == "Long") return PavoButton::PressTime::Long;
    reader.Fail(R"(expected one of "Short", "Normal", "Long", got )" + value.dump());
  }
};

}  // namespace Engine

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(PavoButton, "PavoButton");

namespace {

// Game time is summed from frame deltas; allow for the rounding of that sum.
constexpr double TimeTolerance = 1e-7;

}  // namespace

// The return after the switch covers a value outside the four and gives it Normal's half second.
float PavoButton::ThrottleSeconds(Sensitivity sensitivity) {
  switch (sensitivity) {
    case Sensitivity::Sensitive:
      return 0.25f;
    case Sensitivity::Normal:
      return 0.5f;
    case Sensitivity::Dull:
      return 0.8f;
    case Sensitivity::Once:
      return 1000.0f;
  }
  return 0.5f;
}

void PavoButton::ReadFields(Engine::FieldReader& reader) {
  Engine::Button::ReadFields(reader);
  reader.Read("_clickSensitivity", _clickSensitivity);
  reader.Read("_pressSpan", _pressSpan);
  reader.Read("_preventOnClickAfterPress", PreventOnClickAfterPress);
  reader.Read("_clickSound", ClickSound);
  reader.Read("_pressSound", PressSound);
}

void PavoButton::Awake() {
  Engine::Button::Awake();
  _awake = true;
  BuildClickObserver();
  BuildPressDetection();
}

// Before Awake the value is only stored, and Awake builds the limiter from it.
void PavoButton::SetClickSensitivity(Sensitivity sensitivity) {
  _clickSensitivity = sensitivity;
  if (_awake) BuildClickObserver();
}

void PavoButton::SetPressSpan(int milliseconds) {
  switch (static_cast<PressTime>(milliseconds)) {
    case PressTime::Short:
    case PressTime::Normal:
    case PressTime::Long:
      _pressSpan = static_cast<PressTime>(milliseconds);
      break;
  }
}

Engine::Text* PavoButton::Text() {
  if (!_text) _text = Owner().GetComponentInChildren<Engine::Text>(true);
  return _text.Get();
}

void PavoButton::BuildClickObserver() {
  // The old subscription goes first, otherwise one engine click would reach HandleClick through
  // both limiters.
  _onClickObserver.Dispose();
  auto clicks = Engine::Reactive::Observable<>::FromEvent(*this, Engine::Button::OnClick());
  clicks = _clickSensitivity == Sensitivity::Once ? clicks.First()
                                                  : clicks.ThrottleFirst(ThrottleSeconds(_clickSensitivity));
  _onClickObserver = clicks.TakeUntilDestroyed(Owner()).Subscribe([this] { HandleClick(); });
}

void PavoButton::BuildPressDetection() {
  _pressed = false;
  _onClicked = false;
  // An object that already has an EventTrigger gets no handlers, so _onClicked stays false and
  // Update never reports a long press. Clicks are not affected.
  if (GetComponent<Engine::EventTrigger>() != nullptr) return;
  auto& trigger = Owner().AddComponent<Engine::EventTrigger>();
  const Engine::Ref<PavoButton> self(this);
  trigger.AddListener(Engine::PointerEventType::PointerDown, [self](const Engine::PointerEventData&) {
    if (!self) return;
    self->_pressed = false;
    self->_onClicked = true;
    self->_pressTime = Engine::Time::Now();
  });
  trigger.AddListener(Engine::PointerEventType::PointerUp, [self](const Engine::PointerEventData&) {
    if (self) self->_onClicked = false;
  });
  trigger.AddListener(Engine::PointerEventType::PointerExit, [self](const Engine::PointerEventData&) {
    if (self) self->_onClicked = false;
  });
}

void PavoButton::HandleClick() {
  // The limiter sits before this method, so a click swallowed here has still started the throttle
  // time for the next one.
  if (_pressed) {
    _pressed = false;
    _onClicked = false;
    if (PreventOnClickAfterPress) return;
  }
  PlaySound(ClickSound);
  _onClick.Invoke(*this);
}

void PavoButton::Update() {
  // _onClicked means the pointer is still down on the button; a release or an exit clears it and
  // so ends the measurement. _pressed keeps a long hold from firing again on later frames.
  if (!_onClicked || _pressed) return;
  const double span = static_cast<double>(_pressSpan) / 1000.0;
  // With a span of 2.0 s, a summed time of 1.99999999 s already counts, so rounding cannot delay
  // the event by a frame.
  if (Engine::Time::Now() - _pressTime + TimeTolerance < span) return;
  _pressed = true;
  PlaySound(PressSound);
  _onPressed.Invoke(*this);
}

void PavoButton::PlaySound(const std::string& id) {
  if (!id.empty()) Pavobase::Sounds::SoundManager::Instance().Play(Pavobase::Sounds::SoundKind::Se, id, 0);
}

}  // namespace Pavobox::UserInterfaces
