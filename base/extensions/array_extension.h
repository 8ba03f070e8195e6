// Slices of arrays. Header only; depends on the standard library.
#pragma once

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Pavobase::Extensions::ArrayExtension {

// A copy of min(size - startIndex, num) elements from startIndex on: a slice running past the
// end stops at the end, and startIndex == size gives an empty slice. A negative num, a
// negative startIndex or one past size throws std::out_of_range naming the call and sizes.
template <typename T>
std::vector<T> Slice(std::span<const T> self, int startIndex, int num) {
  const auto size = static_cast<long long>(self.size());
  if (startIndex < 0 || startIndex > size || num < 0) {
    throw std::out_of_range("ArrayExtension::Slice: startIndex " + std::to_string(startIndex) + " and num " +
                            std::to_string(num) + " do not fit an array of " + std::to_string(size) + " elements");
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
