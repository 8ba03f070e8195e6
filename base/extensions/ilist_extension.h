// Random picks from lists with the engine's general random source, so they differ from play
// to play (use XorShift for anything that must repeat). Header only; depends on
// engine/core/random.h and the engine's misuse report.
#pragma once

#include <iterator>

#include "engine/core/misuse.h"
#include "engine/core/random.h"

namespace Pavobase::Extensions::IListExtension {

// The element at a uniformly drawn index, by reference. Takes any sized container with
// operator[] (std::vector, std::array, std::span). An empty list has no element to answer: that
// misuse stops the program in every build.
template <typename List>
auto& Sample(List& self) {
  const auto count = static_cast<int>(std::size(self));
  if (count == 0) [[unlikely]]
    Engine::MisuseFatal("IListExtension::Sample", "the list is empty");
  return self[Engine::Random::Range(0, count)];
}

}  // namespace Pavobase::Extensions::IListExtension
