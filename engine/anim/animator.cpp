/*
 * Plays the clips that the controller describes. ReadFields loads the controller and BindClips
 * turns the target paths into indices into _bindings, so playback never searches the tree by name.
 * Each Update then runs a fixed chain: take a transition, move clip time, write the pose, call the
 * event receivers. _state, _time and _fresh carry the playback position between those steps, and
 * _pending carries the events that Advance found to Dispatch.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace Engine {

REGISTER_COMPONENT(Animator, "Animator");

namespace {

// Bounds the loop in Advance. A looping clip of 0.001 s in a frame of 1 s would end about 1000
// times; the loop stops after 256.
constexpr int MaxClipEndsPerFrame = 256;

// The child at a path of names below the object ("Model/Arm"); "" is the object itself.
SceneObject* FindChild(SceneObject& root, std::string_view path) {
  SceneObject* at = &root;
  // Each pass cuts one name off the front: "Model/Arm" gives "Model" and leaves "Arm", which has
  // no slash and so leaves an empty path that ends the loop. Where siblings share a name, the
  // first one is taken.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    SceneObject* found = nullptr;
    for (Node* child : at->GetNode().Children()) {
      if (child->Owner().Name() == name) {
        found = &child->Owner();
        break;
      }
    }
    if (!found) return nullptr;
    at = found;
  }
  return at;
}

LocalPose PoseOf(const Node& node) { return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()}; }

template <typename T>
const T& At(const std::vector<T>& items, int index) {
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

// The controller has to be assigned before BindClips, which walks its clips.
void Animator::ReadFields(FieldReader& reader) {
  reader.Read("_speed", _speed);
  _controller = AnimatorController::Read(reader);
  if (const std::string problem = BindClips(); !problem.empty()) reader.Fail("_clips", problem);
}

// Returns one index per pair of object and property, however many clips animate it. Enter depends
// on this: it compares plain indices to see which properties two clips share. The rest pose is
// captured when the pair is first bound, before this animator's clips move it.
int Animator::Bind(SceneObject& target, PropertyCurve::Kind property) {
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    if (_bindings[i].Target.Get() == &target && _bindings[i].Property == property) return static_cast<int>(i);
  }
  _bindings.push_back({Ref<SceneObject>(&target), property, PoseOf(target.GetNode())});
  return static_cast<int>(_bindings.size()) - 1;
}

std::string Animator::BindClips() {
  _bindings.clear();
  // Sized once up front, so the reference "bound" below stays valid while the loop runs; only
  // _bindings grows.
  _clipBindings.assign(_controller.Clips.size(), {});
  for (std::size_t c = 0; c < _controller.Clips.size(); ++c) {
    const AnimationClip& clip = _controller.Clips[c];
    std::vector<int>& bound = _clipBindings[c];
    if (clip.Procedural) {
      SceneObject* target = FindChild(Owner(), clip.ProceduralTarget);
      if (!target) {
        return fmt::format("clip {} \"{}\": target \"{}\" is not a child of '{}'", c, clip.Name, clip.ProceduralTarget,
                           Owner().Name());
      }
      // Sample counts on these three entries standing first and in a row: it takes the target from
      // entry 0.
      for (auto p : {PropertyCurve::Kind::Position, PropertyCurve::Kind::Rotation, PropertyCurve::Kind::Scale}) {
        bound.push_back(Bind(*target, p));
      }
    }
    for (std::size_t i = 0; i < clip.Curves.size(); ++i) {
      SceneObject* target = FindChild(Owner(), clip.Curves[i].Target);
      if (!target) {
        return fmt::format("clip {} \"{}\": curve {}: target \"{}\" is not a child of '{}'", c, clip.Name, i,
                           clip.Curves[i].Target, Owner().Name());
      }
      bound.push_back(Bind(*target, clip.Curves[i].Property));
    }
  }
  return {};
}

// Checks the name here, although the hash overload checks again, because only this overload can
// put the name in the warning.
void Animator::SetTrigger(std::string_view name) {
  const std::int32_t hash = StringToHash(name);
  if (!_controller.HasTrigger(hash)) {
    if (_unknownNamesReported.insert(hash).second) {
      Log::Warningf("Animator on '{}': no transition uses the trigger \"{}\"", Owner().Name(), name);
    }
    return;
  }
  SetTrigger(hash);
}

void Animator::SetTrigger(std::int32_t hash) {
  if (!_controller.HasTrigger(hash)) {
    if (_unknownHashesReported.insert(hash).second) {
      Log::Warningf("Animator on '{}': no transition uses a trigger with hash {}", Owner().Name(), hash);
    }
    return;
  }
  // A trigger set twice before it is used is stored once, so it causes one transition and not two.
  if (!IsSet(hash)) _triggers.push_back(hash);
}

void Animator::ResetTrigger(std::int32_t hash) { std::erase(_triggers, hash); }

bool Animator::IsSet(std::int32_t hash) const {
  return std::find(_triggers.begin(), _triggers.end(), hash) != _triggers.end();
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return _state >= 0 ? At(_controller.States, _state).Name : none;
}

// _state may still hold the state from before the object was disabled; Enter then puts back what
// that state's clip animated and the entry clip does not.
void Animator::OnEnable() {
  _triggers.clear();
  if (!_controller.States.empty()) Enter(_controller.EntryState);
}

// The transition comes first so that the new state advances and shows its pose in this same frame.
// A trigger set by a receiver during Dispatch waits for the next Update.
void Animator::Update() {
  if (_state < 0) return;
  TakeTransition();
  Advance(static_cast<double>(Time::DeltaTime() * _speed));
  Sample();
  Dispatch();
}

void Animator::TakeTransition() {
  for (const AnimatorTransition& t : _controller.Transitions) {
    if ((t.From >= 0 && t.From != _state) || !IsSet(t.TriggerHash)) continue;
    ResetTrigger(t.TriggerHash);
    // The trigger is already used up here, but the search goes on, so a later transition with a
    // different trigger can still be taken this frame.
    if (t.To == _state && !t.Restart) continue;
    Enter(t.To);
    return;
  }
}

void Animator::Enter(int state) {
  // Must run before _state changes, since it compares the old clip's bindings with the new one's.
  // If the old clip binds 0 and 1 and the new one 1 and 2, only 0 goes back to rest. Restarting
  // the same state restores nothing.
  if (_state >= 0) {
    const std::vector<int>& kept = At(_clipBindings, At(_controller.States, state).Clip);
    for (int b : At(_clipBindings, At(_controller.States, _state).Clip)) {
      if (std::find(kept.begin(), kept.end(), b) == kept.end()) RestoreRest(At(_bindings, b));
    }
  }
  _state = state;
  _time = 0.0;
  _fresh = true;
}

// Steps from clip end to clip end until the frame's time is spent. With a looping clip of 1 s at
// time 0.9 and a delta of 0.25, the first pass collects events up to 1.0 and keeps 0.15, and the
// second starts at 0 and stops at 0.15. Even a delta of 0 collects the events at time 0 of a state
// just entered.
void Animator::Advance(double delta) {
  double remaining = delta > 0.0 ? delta : 0.0;  // also turns NaN into 0
  for (int ends = 0; ends < MaxClipEndsPerFrame; ++ends) {
    const AnimatorState& state = At(_controller.States, _state);
    const AnimationClip& clip = At(_controller.Clips, state.Clip);
    const double length = clip.Length;
    if (!_fresh && _time >= length) return;  // holding the last pose
    const double end = _time + remaining * state.Speed;
    if (end < length) {
      CollectEvents(clip, _time, end, _fresh);
      _time = end;
      _fresh = false;
      return;
    }
    CollectEvents(clip, _time, length, _fresh);
    // Left-over time is kept in the animator's seconds, because the next state may run at another
    // speed: overshooting by 0.4 at speed 2 leaves 0.2.
    remaining = state.Speed > 0.0f ? (end - length) / state.Speed : 0.0;
    if (state.Loop) {
      _time = 0.0;
      _fresh = true;
    } else if (state.Next >= 0) {
      Enter(state.Next);
    } else {
      _time = length;
      _fresh = false;
      return;
    }
  }
}

void Animator::CollectEvents(const AnimationClip& clip, double from, double to, bool fromIncluded) {
  for (const AnimationEvent& e : clip.Events) {
    const double t = e.Time;
    // The start is left out unless the clip has just begun, so an event exactly where one frame
    // stops and the next starts fires once.
    if ((fromIncluded ? t >= from : t > from) && t <= to) _pending.push_back({&clip, &e});
  }
}

void Animator::Sample() {
  const int clipIndex = At(_controller.States, _state).Clip;
  const AnimationClip& clip = At(_controller.Clips, clipIndex);
  const std::vector<int>& bound = At(_clipBindings, clipIndex);
  const float time = static_cast<float>(_time);
  std::size_t next = 0;
  if (clip.Procedural) {
    const Binding& b = At(_bindings, bound[0]);
    next = 3;  // the procedural target's position, rotation and scale
    if (SceneObject* target = b.Target.Get()) {
      // The function gets the rest pose and not the current one, so its result does not build up
      // from frame to frame.
      const LocalPose pose = clip.Procedural->Function(time, b.Rest, clip.Parameters);
      Node& node = target->GetNode();
      node.SetLocalPose(pose.Position, pose.Rotation);
      node.SetLocalScale(pose.Scale);
    }
  }
  for (const PropertyCurve& curve : clip.Curves) {
    // The index moves on before the target is checked; otherwise one missing target would shift
    // the bindings of the curves after it.
    const Binding& b = At(_bindings, bound[next++]);
    SceneObject* target = b.Target.Get();
    if (!target) continue;
    const Vec3 value = curve.Curve.Evaluate(time);
    Node& node = target->GetNode();
    switch (curve.Property) {
      case PropertyCurve::Kind::Position:
        node.SetLocalPosition(value);
        break;
      case PropertyCurve::Kind::Rotation:
        node.SetLocalRotation(Math::Euler(value));
        break;
      case PropertyCurve::Kind::Scale:
        node.SetLocalScale(value);
        break;
    }
  }
}

void Animator::RestoreRest(const Binding& b) {
  SceneObject* target = b.Target.Get();
  if (!target) return;
  Node& node = target->GetNode();
  switch (b.Property) {
    case PropertyCurve::Kind::Position:
      node.SetLocalPosition(b.Rest.Position);
      break;
    case PropertyCurve::Kind::Rotation:
      node.SetLocalRotation(b.Rest.Rotation);
      break;
    case PropertyCurve::Kind::Scale:
      node.SetLocalScale(b.Rest.Scale);
      break;
  }
}

void Animator::Dispatch() {
  if (_pending.empty()) return;
  // Receivers may add or destroy components, or set triggers: work on copies.
  const std::vector<PendingEvent> events = std::move(_pending);
  _pending.clear();
  // The Ref tells whether the component still exists; the plain pointer beside it is used only
  // after that check, which is repeated for each event because an earlier call may have disabled
  // or destroyed the component.
  std::vector<std::pair<Ref<Component>, IAnimationEventReceiver*>> receivers;
  for (const auto& c : Owner().Components()) {
    if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(Ref<Component>(c.get()), r);
  }
  for (const PendingEvent& p : events) {
    bool claimed = false;
    for (const auto& [component, receiver] : receivers) {
      if (!component || !component->Enabled() || component->IsDestroying()) continue;
      // The call stands left of the "or" on purpose: with the operands swapped, receivers after
      // the first taker would no longer be called.
      claimed = receiver->OnAnimationEvent(p.Event->Function, p.Event->Parameter) || claimed;
    }
    if (!claimed && _unclaimedReported.insert(p.Event).second) {
      Log::Warningf("Animator on '{}': no component takes the event \"{}\" of clip \"{}\"", Owner().Name(),
                    p.Event->Function, p.Clip->Name);
    }
  }
}

}  // namespace Engine
