// Animation: the Animator component plays clips on its object and its children through a
// small state machine driven by named triggers (the State pattern, as data). Clips are
// keyframed curves of local position, rotation (Euler degrees) and scale, or procedural C++
// functions registered by name (procedural_clips.h). Clips may carry events that call
// IAnimationEventReceiver components of the same object. Depends on engine/core only.
//
// Template fields of "Animator":
//   "_speed": 1.0,                 playback speed (0 freezes; negative values also hold)
//   "_entryState": "Idle",         state entered on enable (default: the first state)
//   "_clips": [
//     { "name": "Wave", "length": 1.0,                 length defaults to the last key's time
//       "curves": [ { "target": "Model/Arm",            child path from this object; "" = itself
//                     "property": "rotation",           "position" | "rotation" | "scale"
//                     "interpolation": "smooth",        "linear" (default) | "smooth"
//                     "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 45]} ] } ],
//       "events": [ {"time": 1.0, "function": "OnFinishAnimation", "parameter": "Wave"} ] },
//     { "name": "Run", "procedural": "Bob", "target": "Model", "length": 0.5,
//       "parameters": {"offset": [0, 0.2, 0]} } ],
//   "_states": [
//     { "name": "Idle", "clip": "Wave", "loop": true },
//     { "name": "Touch", "clip": "Wave", "next": "Idle", "speed": 2 } ],   no loop, no next: holds
//   "_transitions": [
//     { "trigger": "Run", "to": "Run" },                from any state
//     { "from": "Idle", "trigger": "Touch", "to": "Touch", "restart": false } ]
//
// Behaviour, per Update, with the frame's Time::DeltaTime() * Speed() * the state's speed:
// - Triggers stay set until a transition uses them or ResetTrigger clears them. Transitions
//   are tried in their order; the first whose "from" is the current state (or absent) and
//   whose trigger is set takes it. A trigger that leads to the state already playing is used
//   up without effect unless the transition says "restart". One transition per frame.
// - A state starts at clip time 0 and advances in the same frame. At its clip's end a looping
//   state starts over, a state with "next" goes on (the left-over time carries), any other
//   holds its last pose. Time runs at most 256 clip ends per frame; the rest is dropped.
// - Events fire once each time clip time passes them: from the start of a clip (time 0
//   included) to its end (included), so every loop fires them again, and a long frame fires
//   all it jumped past, in order, after the pose of the frame is set.
// - Entering a state puts the properties animated by the previous clip, and not by the new
//   one, back to their rest pose (the local pose when the fields were read). Clips own the
//   properties they animate, every frame: animate a child model, not a node game code moves.
// - Enabling the animator (spawning, re-activating its object) clears the triggers and
//   enters the entry state.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {

class Animator : public Component {
 public:
  // 32-bit FNV-1a of the name: the same on every build and platform.
  static constexpr std::int32_t StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
      hash ^= static_cast<std::uint8_t>(c);
      hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
  }

  // Sets a trigger for the next Update; a trigger no transition uses is ignored and reported,
  // once per animator and name.
  void SetTrigger(std::string_view name);
  void SetTrigger(std::int32_t hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(std::int32_t hash);

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // The playing state's name; empty when the animator has no states.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const { return _state >= 0 && CurrentStateName() == name; }
  // Seconds into the current clip (since its last loop).
  float StateTime() const { return static_cast<float>(_time); }

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // One animated property of one node, with the value it rests at.
  struct Binding {
    Ref<SceneObject> Target;
    PropertyCurve::Kind Property;
    LocalPose Rest;
  };
  struct PendingEvent {
    const AnimationClip* Clip;
    const AnimationEvent* Event;
  };

  int Bind(SceneObject& target, PropertyCurve::Kind property);
  // Binds every clip's targets; returns the first problem, or an empty text.
  std::string BindClips();
  void TakeTransition();
  void Enter(int state);
  void Advance(double delta);
  void CollectEvents(const AnimationClip& clip, double from, double to, bool fromIncluded);
  void Sample();
  void RestoreRest(const Binding& b);
  void Dispatch();
  bool IsSet(std::int32_t hash) const;

  AnimatorController _controller;
  std::vector<Binding> _bindings;
  std::vector<std::vector<int>> _clipBindings;  // per clip: curve i -> binding; procedural: pos, rot, scale
  float _speed = 1.0f;
  int _state = -1;
  double _time = 0.0;  // double so that exact 1/60 s frames reach event times on the expected frame
  bool _fresh = true;  // the state has not advanced yet: events at time 0 are still due
  std::vector<std::int32_t> _triggers;
  std::vector<PendingEvent> _pending;
  std::set<const AnimationEvent*> _unclaimedReported;
  std::set<std::int32_t> _unknownNamesReported;  // by the names' hashes
  std::set<std::int32_t> _unknownHashesReported;
};

}  // namespace Engine
