/*
 * A tween's state is shared: the system's list owns it and handles only watch it through weak
 * pointers, so once Advance has dropped a tween, calls on its handle do nothing and IsActive is
 * false. The factory functions read the start value once, store one closure for eased progress and
 * one for the exact end, and register the state. Advance then drives these closures by elapsed
 * time.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"

namespace Engine {

TweenHandle& TweenHandle::SetEase(EaseFunction ease) {
  // A null curve falls back to the default, so Advance can call ease without a check.
  if (auto s = _state.lock()) s->ease = ease ? ease : EaseOutQuad;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto s = _state.lock()) s->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Object& target) {
  if (auto s = _state.lock()) {
    s->hasTarget = true;
    s->target = Ref<Object>(&target);
  }
  return *this;
}

void TweenHandle::Kill() const {
  if (auto s = _state.lock()) s->killed = true;
}

bool TweenHandle::IsActive() const {
  auto s = _state.lock();
  return s && !s->killed && !s->finished && (!s->hasTarget || s->target);
}

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> state) {
  _tweens.push_back(state);
  return TweenHandle(state);
}

void TweenSystem::Advance(float deltaTime) {
  // The walk uses a copy because setters and callbacks may add tweens, which can reallocate
  // _tweens. A tween added meanwhile gets its first step on the next call.
  const auto snapshot = _tweens;
  for (const auto& t : snapshot) {
    if (t->killed || (t->hasTarget && !t->target)) {
      t->killed = true;
      continue;
    }
    t->elapsed += deltaTime;
    // A duration of 0 lands here on a non-negative delta, before the division below.
    if (t->elapsed >= t->duration) {
      t->land();
      t->finished = true;
      if (auto callback = std::exchange(t->onComplete, nullptr)) callback();
    } else {
      t->apply(t->ease(t->elapsed / t->duration));
    }
  }
  std::erase_if(_tweens, [](const auto& t) { return t->killed || t->finished; });
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  auto state = std::make_shared<TweenState>();
  const float start = getter();
  // With start 2, end 10 and eased progress 0.75 (out-quad at half time), the setter receives 8.
  state->apply = [setter, start, end](float p) { setter(start + (end - start) * p); };
  state->land = [setter, end] { setter(end); };
  state->duration = duration;
  return Service<TweenSystem>::Get().Add(std::move(state));
}

TweenHandle Tweens::LocalMove(Node& node, const Vec3& end, float duration) {
  auto state = std::make_shared<TweenState>();
  const Vec3 start = node.LocalPosition();
  Node* n = &node;  // guarded by the target: the tween dies with the node's object
  state->apply = [n, start, end](float p) { n->SetLocalPosition(Math::Lerp(start, end, p)); };
  state->land = [n, end] { n->SetLocalPosition(end); };
  state->duration = duration;
  state->hasTarget = true;
  state->target = Ref<Object>(&node.Owner());
  return Service<TweenSystem>::Get().Add(std::move(state));
}

TweenHandle Tweens::LocalRotate(Node& node, const Quat& end, float duration) {
  auto state = std::make_shared<TweenState>();
  const Quat start = node.LocalRotation();
  Node* n = &node;
  state->apply = [n, start, end](float p) { n->SetLocalRotation(Math::Slerp(start, end, p)); };
  state->land = [n, end] { n->SetLocalRotation(end); };
  state->duration = duration;
  state->hasTarget = true;
  state->target = Ref<Object>(&node.Owner());
  return Service<TweenSystem>::Get().Add(std::move(state));
}

}  // namespace Engine
