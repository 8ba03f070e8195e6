/*
 * Takes the animation event named "OnFinishAnimation", answers false to other names, and passes
 * its parameter to the callback; with no callback set, the event still counts as taken.
 */
#include "app/game/stage/animation_event_trigger.h"

#include "engine/core/component_registry.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(AnimationEventTrigger, "AnimationEventTrigger");

bool AnimationEventTrigger::OnAnimationEvent(std::string_view function, std::string_view parameter) {
  if (function != "OnFinishAnimation") return false;
  OnFinishAnimation(std::string(parameter));
  return true;
}

void AnimationEventTrigger::OnFinishAnimation(const std::string& parameter) {
  if (_callback) _callback(parameter);
}

}  // namespace App::GameScene::Entities
