#include "base/random/xor_shift.h"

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

void XorShift::Skip(int num) {
  for (int i = 0; i < num; ++i) GetNext();
}

}  // namespace Pavobase
