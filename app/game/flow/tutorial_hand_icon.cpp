/*
 * Drives the tutorial's hand: one gesture with its word at a time, a body held inside the screen
 * and a short swell on request. Show and SetPosition both end in KeepInside, since either can
 * leave the body too near an edge. Pulse only sets a countdown, which Update runs down while it
 * scales the body.
 */
#include "app/game/flow/tutorial_hand_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_input.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(TutorialHandIcon, "TutorialHandIcon");

std::int32_t TutorialHandIcon::AnimationIndexFromAnim(Anim anim) {
  switch (anim) {
    case Anim::Touch:
      return AnimIndex::Touch;
    case Anim::SwipeLeft:
      return AnimIndex::SwipeLeft;
    case Anim::SwipeRight:
      return AnimIndex::SwipeRight;
  }
  return AnimIndex::Idle;
}

const char* TutorialHandIcon::NameOf(Anim anim) {
  switch (anim) {
    case Anim::Touch:
      return "Touch";
    case Anim::SwipeLeft:
      return "SwipeLeft";
    case Anim::SwipeRight:
      return "SwipeRight";
  }
  return "Idle";
}

const char* TutorialHandIcon::WordOf(Anim anim) {
  switch (anim) {
    case Anim::Touch:
      return "TAP";
    case Anim::SwipeLeft:
      return "\u2190 SWIPE";
    case Anim::SwipeRight:
      return "SWIPE \u2192";
  }
  return "";
}

void TutorialHandIcon::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_animator", _animator, "must name the hand's Animator");
  reader.Read("_body", _body);
  reader.Read("_word", _word);
  if (reader.Read("_reach", _reach) && !(std::isfinite(_reach) && _reach >= 0.0f)) {
    reader.Fail("_reach", "must be a finite distance, 0 or more");
  }
}

void TutorialHandIcon::Awake() {
  _rt = GetComponent<Engine::RectNode>();
  if (!_rt) throw Engine::AssetError("TutorialHandIcon on '" + Owner().Name() + "' needs a RectNode on its object");
  Hide();
}

void TutorialHandIcon::Show(Anim anim) {
  // The tutorial shows the hand again every frame it waits; say so only when it changes.
  if (_shown != static_cast<int>(anim)) Engine::Log::Debugf("ANIM = {}", NameOf(anim));
  _shown = static_cast<int>(anim);
  Owner().SetActive(true);
  _animator->SetTrigger(AnimationIndexFromAnim(anim));
  if (_word) _word->SetText(WordOf(anim));
  KeepInside();
}

void TutorialHandIcon::Hide() {
  _shown = -1;
  _pulse = 0.0f;
  // With the countdown cleared Update returns early and would leave the body at whatever size the
  // swell had reached, so the scale is put back here.
  if (_body) _body->GetNode().SetLocalScale(Vec3(1.0f));
  Owner().SetActive(false);
}

void TutorialHandIcon::SetPosition(float x) {
  _rt->SetAnchoredPosition({x, _rt->AnchoredPosition().y});
  KeepInside();
}

float TutorialHandIcon::BodyShift() const { return _body ? _body->AnchoredPosition().x : 0.0f; }

void TutorialHandIcon::KeepInside() {
  if (!_body) return;
  const Engine::UiRect own = _rt->Rect();
  const Engine::UiRect screen = _rt->ScreenRect();
  // Both widths are divided by, directly or through the scale below, so a hand without a width yet
  // keeps its last shift.
  if (own.Size().x <= 0.0f || screen.Size().x <= 0.0f) return;
  const float pixels = screen.Size().x / own.Size().x;  // screen pixels per unit of the hand
  const float centre = (screen.Min.x + screen.Max.x) * 0.5f;
  // The reach is never less than half the hand's own width, so a _reach of 0 still keeps the whole
  // node inside.
  const float reach = std::max(_reach, own.Size().x * 0.5f) * pixels;
  const float margin = EdgeMargin * pixels;
  const float width = Engine::Input::ScreenSize().x;
  float shift = 0.0f;
  if (centre + reach > width - margin) shift = width - margin - (centre + reach);
  // At one pixel per unit on a screen 1080 wide, a centre at 1000 with a reach of 100 ends at
  // 1100, past 1056, and is shifted by -44. The left edge is tested last, with that shift applied,
  // so it wins when the body is too wide for both.
  if (centre - reach + shift < margin) shift = margin - (centre - reach);
  _body->SetAnchoredPosition({shift / pixels, _body->AnchoredPosition().y});
}

void TutorialHandIcon::Pulse() { _pulse = PulseSeconds; }

void TutorialHandIcon::Update() {
  if (_pulse <= 0.0f || !_body) return;
  _pulse = std::max(0.0f, _pulse - Engine::Time::DeltaTime());
  // The sine is 0 at both ends of the countdown and 1 halfway: with 0.2 of the 0.4 seconds left
  // the scale is 1.3, and at 0 it is exactly 1 again.
  const float swell = PulseSwell * std::sin(std::numbers::pi_v<float> * _pulse / PulseSeconds);
  _body->GetNode().SetLocalScale(Vec3(1.0f + swell, 1.0f + swell, 1.0f));
}

}  // namespace App::GameScene::Controllers
