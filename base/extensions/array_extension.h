// Slices of arrays. Header only; depends on the engine's misuse report.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/core/misuse.h"

namespace Pavobase::Extensions::ArrayExtension {

// A copy of min(size - startIndex, num) elements from startIndex on: a slice running past the
// end stops at the end, and startIndex == size gives an empty slice. A negative num, a
// negative startIndex or one past size is misuse naming the sizes (a release build logs it and
// answers an empty slice).
template <typename T>
std::vector<T> Slice(std::span<const T> self, int startIndex, int num) {
  const auto size = static_cast<long long>(self.size());
  if (startIndex < 0 || startIndex > size || num < 0) {
    Engine::Misuse("ArrayExtension::Slice", "startIndex " + std::to_string(startIndex) + " and num " +
                                                std::to_string(num) + " do not fit an array of " +
                                                std::to_string(size) + " elements");
    return {};
  }
  const auto count = std::min<long long>(size - startIndex, num);
  const auto first = self.begin() + startIndex;
  return std::vector<T>(first, first + count);
}

template <typename T>
std::vector<T> Slice(const std::vector<T>& self, int startIndex, int num) {
  return Slice(std::span<const T>(self), startIndex, num);
}

}  // namespace Pavobase::Extensions::ArrayExtension
