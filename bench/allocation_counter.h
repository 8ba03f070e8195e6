// Counts heap allocations made through operator new in the benchmark program, so a
// benchmark can report how many its loop makes (AllocationsPerIteration).
#pragma once

#include <cstdint>

namespace Bench {

// Allocations made by this process so far.
std::uint64_t AllocationCount();

}  // namespace Bench
