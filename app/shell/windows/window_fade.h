// How the game's windows come and go: hidden with input off, faded in and only then
// interactive; on close input goes off first, the window fades out, and a callback follows.
// The tweens die with the window's object.
#pragma once

#include <functional>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_event.h"

namespace App::Shell {

class WindowFade {
 public:
  // Alpha 0 and no input.
  static void Hide(Engine::CanvasGroup& group);
  // From the current alpha to 1; interactable when the fade ends.
  static Engine::TweenHandle In(Engine::CanvasGroup& group, float duration);
  // Input off at once, then to alpha 0, then the callback.
  static Engine::TweenHandle Out(Engine::CanvasGroup& group, float duration, std::function<void()> onFaded);
  // Out, then the close event (its listeners run once and are dropped), then the window's
  // object (the canvas group's) is destroyed.
  static void Close(Engine::CanvasGroup& group, float duration, Engine::UiEvent<>& onClosed);
};

}  // namespace App::Shell
