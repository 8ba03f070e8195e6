// Hands an animation clip's "OnFinishAnimation" event, raised by the Animator of the same
// object, to whoever set a callback.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/component.h"

namespace App::GameScene::Entities {

class AnimationEventTrigger final : public Engine::Component, public Engine::IAnimationEventReceiver {
 public:
  using Callback = std::function<void(const std::string&)>;

  void SetCallback(Callback callback) { _callback = std::move(callback); }
  // The animation event: calls the callback with the event's parameter, if one is set.
  void OnFinishAnimation(const std::string& parameter);
  bool OnAnimationEvent(std::string_view function, std::string_view parameter) override;

 protected:
  void OnDestroy() override { _callback = nullptr; }

 private:
  Callback _callback;
};

}  // namespace App::GameScene::Entities
