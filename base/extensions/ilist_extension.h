// Random picks from lists with the engine's general random source, so they differ from play
// to play (use XorShift for anything that must repeat). Header only; depends on
// engine/core/random.h.
#pragma once

#include <iterator>
#include <stdexcept>

#include "engine/core/random.h"

namespace Pavobase::Extensions::IListExtension {

// The element at a uniformly drawn index, by reference. Takes any sized container with
// operator[] (std::vector, std::array, std::span). An empty list throws std::out_of_range.
template <typename List>
auto& Sample(List& self) {
  const auto count = static_cast<int>(std::size(self));
  if (count == 0) throw std::out_of_range("IListExtension::Sample: the list is empty");
  return self[Engine::Random::Range(0, count)];
}

}  // namespace Pavobase::Extensions::IListExtension
