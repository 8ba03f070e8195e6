// Procedural clips: C++ functions of clip time, registered by name at static initialisation
// and named by animator templates ({"procedural": "Bob", ...}). A function gets the clip time,
// the target's rest pose (its local pose when the animator was set up) and the clip's
// parameters, and returns the local pose to show. The engine registers "Bob" and "Spin";
// the game adds its own (running bob, dance) the same way.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

struct LocalPose {
  Vec3 Position{0.0f};
  Quat Rotation = Math::Identity();
  Vec3 Scale{1.0f};
};

// Named numbers and vectors of a procedural clip. A clip type declares its parameters with
// their defaults; a template may override any of them and nothing else.
class ClipParameters {
 public:
  ClipParameters& Add(std::string name, float value);
  ClipParameters& Add(std::string name, const Vec3& value);

  // The value of a declared parameter; an undeclared name is a programming error
  // (std::out_of_range), caught the first time the clip is played in a test.
  float Float(std::string_view name) const;
  Vec3 Vector(std::string_view name) const;

  struct Entry {
    std::string Name;
    bool IsVector;
    Vec3 Value;
  };
  const std::vector<Entry>& Entries() const { return _entries; }
  Entry* Find(std::string_view name);

 private:
  const Entry& Get(std::string_view name, bool isVector) const;
  std::vector<Entry> _entries;
};

using ProceduralFunction =
    std::function<LocalPose(float time, const LocalPose& rest, const ClipParameters& parameters)>;

struct ProceduralClipType {
  std::string Name;
  ClipParameters Defaults;
  ProceduralFunction Function;
};

class ProceduralClips {
 public:
  // Returns false (and keeps the first) when the name is taken.
  static bool Register(std::string name, ClipParameters defaults, ProceduralFunction function);
  // None for an unknown name; the pointer stays valid for the process.
  static const ProceduralClipType* Find(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace Engine
