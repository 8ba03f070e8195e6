// The data of an animator: clips, the states that play them and the trigger transitions
// between states, as read from an Animator's template fields (the JSON is described in
// animator.h). Names are resolved to indices once, when the fields are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/procedural_clips.h"
#include "engine/anim/vector_curve.h"
#include "engine/core/field_reader.h"

namespace Engine {

struct AnimationEvent {
  float Time;
  std::string Function;
  std::string Parameter;
};

struct PropertyCurve {
  enum class Kind { Position, Rotation, Scale };  // rotation curves hold Euler degrees
  std::string Target;                             // child path from the animator's object; "" is the object itself
  Kind Property;
  VectorCurve Curve;
};

struct AnimationClip {
  std::string Name;
  float Length = 0.0f;
  std::vector<PropertyCurve> Curves;               // keyframed clips
  const ProceduralClipType* Procedural = nullptr;  // procedural clips
  std::string ProceduralTarget;
  ClipParameters Parameters;
  std::vector<AnimationEvent> Events;  // by time
};

struct AnimatorState {
  std::string Name;
  int Clip = 0;
  bool Loop = false;
  int Next = -1;  // state entered when the clip ends; -1 holds the last pose
  float Speed = 1.0f;
};

struct AnimatorTransition {
  int From = -1;  // -1: from any state
  std::string Trigger;
  std::int32_t TriggerHash = 0;
  int To = 0;
  bool Restart = false;  // a trigger naming the state already playing starts it again
};

struct AnimatorController {
  std::vector<AnimationClip> Clips;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> Transitions;
  int EntryState = 0;

  // Reads "_clips", "_states", "_transitions" and "_entryState"; errors name the field.
  static AnimatorController Read(FieldReader& reader);
  int FindState(std::string_view name) const;
  bool HasTrigger(std::int32_t hash) const;
};

}  // namespace Engine
