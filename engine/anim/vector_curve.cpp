/*
 * Checks the keys and prepares slopes once in the constructor, so that evaluation only finds the
 * span around a time and blends its two keys. Linear curves leave the slopes empty and return
 * before reaching the code that reads them.
 */
#include "engine/anim/vector_curve.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine {
namespace {

// Catmull-Rom slope, clamped to zero where the neighbours lie on the same side (a turning
// point) or the key rests on a neighbour, so that the curve never swings past a key there.
float ClampedSlope(float before, float at, float after, float span) {
  const float in = at - before;
  const float out = after - at;
  if (in == 0.0f || out == 0.0f || (in > 0.0f) != (out > 0.0f)) return 0.0f;
  return (after - before) / span;
}

}  // namespace

VectorCurve::VectorCurve(std::vector<Key> keys, Kind kind) : _keys(std::move(keys)), _kind(kind) {
  if (_keys.empty()) throw std::invalid_argument("needs at least one key");
  for (std::size_t i = 1; i < _keys.size(); ++i) {
    // Written as a negated "greater than" so that a NaN time is refused along with equal and
    // falling ones.
    if (!(_keys[i].Time > _keys[i - 1].Time)) {
      throw std::invalid_argument(fmt::format("key {} at time {} does not come after key {} at time {}", i,
                                              _keys[i].Time, i - 1, _keys[i - 1].Time));
    }
  }
  if (_kind != Kind::Smooth) return;
  // The loop below skips the first and last key, so their slopes stay zero and the curve is flat
  // there.
  _tangents.assign(_keys.size(), Vec3(0.0f));
  for (std::size_t i = 1; i + 1 < _keys.size(); ++i) {
    const float span = _keys[i + 1].Time - _keys[i - 1].Time;
    for (int c = 0; c < 3; ++c) {
      _tangents[i][c] = ClampedSlope(_keys[i - 1].Value[c], _keys[i].Value[c], _keys[i + 1].Value[c], span);
    }
  }
}

Vec3 VectorCurve::Evaluate(float time) const {
  // A number that passes both returns lies strictly between the first and last key, so keys i and
  // i + 1 both exist.
  if (time <= _keys.front().Time) return _keys.front().Value;
  if (time >= _keys.back().Time) return _keys.back().Value;
  const auto after =
      std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.Time; });
  const std::size_t i = static_cast<std::size_t>(after - _keys.begin()) - 1;
  const Key& a = _keys[i];
  const Key& b = _keys[i + 1];
  const float span = b.Time - a.Time;
  const float s = (time - a.Time) / span;
  if (_kind == Kind::Linear) return Math::Lerp(a.Value, b.Value, s);
  // Cubic Hermite basis.
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Slopes are per second while s runs from 0 to 1, hence the factor span.
  return a.Value * h00 + _tangents[i] * (h10 * span) + b.Value * h01 + _tangents[i + 1] * (h11 * span);
}

}  // namespace Engine
