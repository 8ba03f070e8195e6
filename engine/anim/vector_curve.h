// A keyframed curve of three floats (a position, Euler angles or a scale) over clip time.
#pragma once

#include <vector>

#include "math/vec.h"

namespace Engine {

class VectorCurve {
 public:
  enum class Kind {
    Linear,  // straight lines between keys
    Smooth,  // cubic through the keys; flat at both ends and wherever a component turns or rests
  };
  struct Key {
    float Time;
    Vec3 Value;
  };

  // Keys need strictly increasing times, at least one; throws std::invalid_argument otherwise.
  VectorCurve(std::vector<Key> keys, Kind kind);

  // Holds the first value before the first key and the last after the last.
  Vec3 Evaluate(float time) const;
  float EndTime() const { return _keys.back().Time; }

 private:
  std::vector<Key> _keys;
  std::vector<Vec3> _tangents;  // slopes per second at each key (Smooth only)
  Kind _kind;
};

}  // namespace Engine
