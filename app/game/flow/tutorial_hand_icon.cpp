/*
 * Drives the pointing hand by switching its object on or off and firing animator triggers. Loading
 * checks the animator and Awake the RectNode, so the later methods use both without testing them.
 */
#include "app/game/flow/tutorial_hand_icon.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"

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
  // Reached only by a value cast from outside the enum, such as 7.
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

void TutorialHandIcon::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_animator", _animator);
  if (!_animator) reader.Fail("_animator", "must name the hand's Animator");
}

// The RectNode is looked up before hiding, so the hand can be placed while it is still hidden.
void TutorialHandIcon::Awake() {
  _rt = GetComponent<Engine::RectNode>();
  if (!_rt) throw Engine::AssetError("TutorialHandIcon on '" + Owner().Name() + "' needs a RectNode on its object");
  Hide();
}

void TutorialHandIcon::Show(Anim anim) {
  // The tutorial shows the hand again every frame it waits; say so only when it changes.
  if (_shown != static_cast<int>(anim)) Engine::Log::Debugf("ANIM = {}", NameOf(anim));
  // Hide resets this to -1, so the same gesture is logged again after the hand was hidden.
  _shown = static_cast<int>(anim);
  Owner().SetActive(true);
  // The trigger is set on every call, even when the gesture has not changed.
  _animator->SetTrigger(AnimationIndexFromAnim(anim));
}

void TutorialHandIcon::Hide() {
  _shown = -1;
  Owner().SetActive(false);
}

void TutorialHandIcon::SetPosition(float x) { _rt->SetAnchoredPosition({x, _rt->AnchoredPosition().y}); }

}  // namespace App::GameScene::Controllers
