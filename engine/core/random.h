// The engine's general random source (debris forces, list sampling). Not for anything that
// must be the same on every play: the course uses its own seeded generator.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
 public:
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Makes the following draws reproducible (tests and headless runs).
  static void Seed(std::uint32_t seed);
};

}  // namespace Engine
