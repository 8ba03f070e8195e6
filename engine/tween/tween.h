// Value tweens: a float through a getter and setter, or a node's local position or rotation,
// eased from its value at creation to an end value over a duration (scaled game time).
// The last step lands exactly on the end value, then the completion callback runs once.
// A tween with a target dies, without callback, when its target is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

class Node;

// An easing curve on 0..1. The engine keeps only its default; the foundation library
// offers the whole family with the same signature.
using EaseFunction = float (*)(float);
inline float EaseOutQuad(float t) { return t * (2.0f - t); }

struct TweenState {
  std::function<void(float)> apply;  // sets the value for an eased progress
  std::function<void()> land;        // sets exactly the end value
  std::function<void()> onComplete;
  EaseFunction ease = EaseOutQuad;
  float duration = 0.0f;
  float elapsed = 0.0f;
  bool hasTarget = false;
  Ref<Object> target;
  bool killed = false;
  bool finished = false;
};

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}
  TweenHandle& SetEase(EaseFunction ease);
  TweenHandle& OnComplete(std::function<void()> callback);
  // Ties the tween's life to an object.
  TweenHandle& SetTarget(Object& target);
  // Stops where it is, without callback.
  void Kill() const;
  bool IsActive() const;

 private:
  std::weak_ptr<TweenState> _state;
};

class Tweens {
 public:
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  // Targets the node's object.
  static TweenHandle LocalMove(Node& node, const Vec3& end, float duration);
  // Turns the shortest way.
  static TweenHandle LocalRotate(Node& node, const Quat& end, float duration);
};

// The running tweens of a runtime; advanced once per frame after the step routines.
class TweenSystem {
 public:
  TweenHandle Add(std::shared_ptr<TweenState> state);
  void Advance(float deltaTime);
  std::size_t Count() const { return _tweens.size(); }

 private:
  std::vector<std::shared_ptr<TweenState>> _tweens;
};

}  // namespace Engine
