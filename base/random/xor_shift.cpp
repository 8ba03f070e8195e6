#include "base/random/xor_shift.h"

#include <array>

namespace Pavobase {

// Spans are formed in 64 bits so that GetNext(INT_MAX) and Range(INT_MIN, INT_MAX) do not
// overflow; for every smaller span this is the plain state % (span + 1).

int XorShift::GetNext(int max) {
  const std::uint64_t x = GetNext();
  if (max < 0) return 0;
  return static_cast<int>(x % (static_cast<std::uint64_t>(max) + 1));
}

int XorShift::Range(int min, int max) {
  const std::uint64_t x = GetNext();
  const std::int64_t span = static_cast<std::int64_t>(max) - min;
  if (span < 0) return min;
  const auto offset = static_cast<std::int64_t>(x % (static_cast<std::uint64_t>(span) + 1));
  return static_cast<int>(min + offset);
}

namespace {

// One step of the generator is linear over the bits (shifts and xors), so n steps are the
// n-th power of a 64 x 64 bit matrix: square-and-multiply reaches any n in 31 squarings
// instead of n steps, with the very same result. A matrix is kept as its 64 columns.
using BitMatrix = std::array<std::uint64_t, 64>;

std::uint64_t Apply(const BitMatrix& m, std::uint64_t x) {
  std::uint64_t result = 0;
  for (int i = 0; x != 0; ++i, x >>= 1) {
    if (x & 1) result ^= m[i];
  }
  return result;
}

BitMatrix Squared(const BitMatrix& m) {
  BitMatrix result;
  for (int i = 0; i < 64; ++i) result[i] = Apply(m, m[i]);
  return result;
}

BitMatrix OneStep() {
  BitMatrix m;
  for (int i = 0; i < 64; ++i) m[i] = XorShift::Step(std::uint64_t{1} << i);
  return m;
}

// Below this, stepping costs less than building the matrices.
constexpr int DirectSkips = 4096;

}  // namespace

void XorShift::Skip(int num) {
  if (num < DirectSkips) {
    for (int i = 0; i < num; ++i) GetNext();
    return;
  }
  BitMatrix power = OneStep();
  for (auto n = static_cast<unsigned>(num); n != 0; n >>= 1) {
    if (n & 1) _x = Apply(power, _x);
    if (n > 1) power = Squared(power);
  }
}

}  // namespace Pavobase
