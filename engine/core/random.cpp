/*
 * Every draw comes from one generator, seeded from std::random_device on first use, so Seed
 * restarts the sequence for both kinds of Range.
 */
#include "engine/core/random.h"

#include <random>

namespace Engine {
namespace {

std::mt19937& Source() {
  static std::mt19937 source(std::random_device{}());
  return source;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both its ends: Range(0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Source());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Source());
}

void Random::Seed(std::uint32_t seed) { Source().seed(seed); }

}  // namespace Engine
