/*
 * Fades a window's canvas group by tween and switches its input so that it takes presses only
 * while fully open. In and Out share FadeTo and differ in when input changes: after the fade in,
 * before the fade out. Close builds on Out.
 */
#include "app/shell/windows/window_fade.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace App::Shell {
namespace {

Engine::TweenHandle FadeTo(Engine::CanvasGroup& group, float alpha, float duration) {
  // Held as a Ref and tested at each use, so a step that finds the group gone does nothing.
  Engine::Ref<Engine::CanvasGroup> target(&group);
  return Engine::Tweens::To([target] { return target ? target->Alpha() : 0.0f; },
                            [target](float a) {
                              if (target) target->SetAlpha(a);
                            },
                            alpha, duration)
      .SetTarget(group.Owner());
}

}  // namespace

void WindowFade::Hide(Engine::CanvasGroup& group) {
  group.SetAlpha(0.0f);
  group.SetInteractable(false);
}

Engine::TweenHandle WindowFade::In(Engine::CanvasGroup& group, float duration) {
  Engine::Ref<Engine::CanvasGroup> target(&group);
  return FadeTo(group, 1.0f, duration).OnComplete([target] {
    if (!target) return;
    target->SetInteractable(true);
    Engine::Log::Debugf("window \"{}\": open for input", target->Owner().Name());
  });
}

Engine::TweenHandle WindowFade::Out(Engine::CanvasGroup& group, float duration, std::function<void()> onFaded) {
  group.SetInteractable(false);
  return FadeTo(group, 0.0f, duration).OnComplete(std::move(onFaded));
}

void WindowFade::Close(Engine::CanvasGroup& group, float duration, Engine::UiEvent<>& onClosed) {
  Engine::SceneObject& window = group.Owner();
  // Both are captured by reference, so the event must outlive the fade. Destroy comes last:
  // listeners still find the window, and the event may belong to it.
  Out(group, duration, [&window, &onClosed] {
    Engine::Log::Debugf("window \"{}\": closed", window.Name());
    onClosed.Invoke();
    onClosed.RemoveAllListeners();
    Engine::World::Destroy(window);
  });
}

}  // namespace App::Shell
