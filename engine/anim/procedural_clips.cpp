/*
 * Keeps a process-wide table of named clip types, each a function with its default parameters, and
 * adds two built-in ones while statics are initialised. Callers look a type up by name, then call
 * its function with a time, a rest pose and parameters. The functions hold no state, so a pose
 * depends on those three inputs alone.
 */
#include "engine/anim/procedural_clips.h"

#include <cmath>
#include <deque>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

namespace Engine {
namespace {

// A deque keeps the registered entries where they are, so Find's pointers stay valid.
std::deque<ProceduralClipType>& Registry() {
  // Built on the first call, so a static initialiser in another file can register before this
  // file's own statics have run.
  static std::deque<ProceduralClipType> types;
  return types;
}

// Rises from the rest position to rest + offset and back once per period (a bounce of a run).
LocalPose Bob(float time, const LocalPose& rest, const ClipParameters& p) {
  LocalPose pose = rest;
  const float phase = 2.0f * glm::pi<float>() * time / p.Float("period");
  // The weight runs from 0 to 1 and back: with period 0.5, time 0.125 gives 0.5 and time 0.25
  // gives 1, the full offset.
  pose.Position = rest.Position + p.Vector("offset") * (0.5f * (1.0f - std::cos(phase)));
  return pose;
}

// Turns about an axis of the target's own frame at a steady rate.
LocalPose Spin(float time, const LocalPose& rest, const ClipParameters& p) {
  LocalPose pose = rest;
  // Multiplying on the right applies the turn before the rest rotation, which keeps the axis in
  // the target's frame. At 360 degrees per second, 0.25 s turns it by 90.
  pose.Rotation = rest.Rotation * Math::AngleAxis(p.Float("degreesPerSecond") * time, p.Vector("axis"));
  return pose;
}

const bool builtins = [] {
  ProceduralClips::Register("Bob", ClipParameters().Add("offset", Vec3(0.0f, 0.1f, 0.0f)).Add("period", 0.5f), Bob);
  ProceduralClips::Register("Spin",
                            ClipParameters().Add("axis", Vec3(0.0f, 1.0f, 0.0f)).Add("degreesPerSecond", 360.0f), Spin);
  return true;
}();

}  // namespace

ClipParameters& ClipParameters::Add(std::string name, float value) {
  // A number sits in x of the same Vec3 a vector uses; IsVector tells them apart.
  _entries.push_back({std::move(name), false, Vec3(value, 0.0f, 0.0f)});
  return *this;
}

ClipParameters& ClipParameters::Add(std::string name, const Vec3& value) {
  _entries.push_back({std::move(name), true, value});
  return *this;
}

float ClipParameters::Float(std::string_view name) const { return Get(name, false).Value.x; }

Vec3 ClipParameters::Vector(std::string_view name) const { return Get(name, true).Value; }

// Matches by name alone, whatever the kind. A later Add may reallocate the entries and invalidate
// the pointer.
ClipParameters::Entry* ClipParameters::Find(std::string_view name) {
  for (Entry& e : _entries) {
    if (e.Name == name) return &e;
  }
  return nullptr;
}

// Name and kind must both match, so Float("offset") throws for Bob, whose offset is a vector.
const ClipParameters::Entry& ClipParameters::Get(std::string_view name, bool isVector) const {
  for (const Entry& e : _entries) {
    if (e.Name == name && e.IsVector == isVector) return e;
  }
  throw std::out_of_range("procedural clip parameter '" + std::string(name) + "' is not declared as a " +
                          (isVector ? "vector" : "number"));
}

bool ProceduralClips::Register(std::string name, ClipParameters defaults, ProceduralFunction function) {
  if (Find(name)) return false;
  Registry().push_back({std::move(name), std::move(defaults), std::move(function)});
  return true;
}

const ProceduralClipType* ProceduralClips::Find(std::string_view name) {
  for (const ProceduralClipType& t : Registry()) {
    if (t.Name == name) return &t;
  }
  return nullptr;
}

std::vector<std::string> ProceduralClips::Names() {
  std::vector<std::string> names;
  for (const ProceduralClipType& t : Registry()) names.push_back(t.Name);
  return names;
}

}  // namespace Engine
