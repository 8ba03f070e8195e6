// Pavobase random: Marsaglia's 64-bit xorshift (shifts 13, 7, 17) from his published start
// state. Everything that must come out the same on every play (courses, buildings, clouds)
// draws from it; the engine's own random source is for effects only. Depends on nothing.
//
// Seeding is by skipping: a caller wanting sequence s constructs a generator and calls
// Skip(s). Bounded draws take the whole 64-bit state modulo the span, without bias
// correction, and every draw advances the state exactly once, fallbacks included; courses
// depend on that order, so none of this may change.
#pragma once

#include <cstdint>

namespace Pavobase {

class XorShift {
 public:
  static constexpr std::uint64_t StartState = 88172645463325252ULL;

  XorShift() = default;

  // The state that follows x.
  static constexpr std::uint64_t Step(std::uint64_t x) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }

  // Advances one step and returns the new state.
  std::uint64_t GetNext() { return _x = Step(_x); }

  // 0 to max inclusive; 0 when max < 0.
  int GetNext(int max);
  // min to max inclusive; min when max < min. Works over the whole int range.
  int Range(int min, int max);
  // Advances num steps; num <= 0 does nothing. Costs at most a few hundred thousand bit
  // operations for any num (about 0.1 ms), not num steps.
  void Skip(int num);

 private:
  std::uint64_t _x = StartState;
};

}  // namespace Pavobase
