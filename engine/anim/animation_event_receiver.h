// The receiving end of animation events: a component on the animator's object implements it
// to be called when a playing clip passes an event's time. The function name and the string
// parameter come from the clip; a receiver answers only the functions it knows:
//
//   class AnimationEventTrigger : public Engine::Component, public Engine::IAnimationEventReceiver {
//    public:
//     bool OnAnimationEvent(std::string_view function, std::string_view parameter) override {
//       if (function != "OnFinishAnimation") return false;
//       OnFinishAnimation(std::string(parameter));
//       return true;
//     }
//   };
#pragma once

#include <string_view>

namespace Engine {

class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  // Returns whether this receiver has the function; an event nobody takes is reported once.
  virtual bool OnAnimationEvent(std::string_view function, std::string_view parameter) = 0;
};

}  // namespace Engine
