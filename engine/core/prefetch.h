// Asks for an object's cache lines ahead of their use, where the order of visits is known but
// the memory has gone cold (a long course's objects, its pools' freed slots). Only a hint: it
// never faults, and the web build's compiler drops it.
#pragma once

#include <cstddef>

namespace Engine {

inline constexpr std::size_t CacheLineBytes = 64;

inline void PrefetchForWrite(const void* object, std::size_t bytes) {
  const auto* start = static_cast<const std::byte*>(object);
  for (std::size_t at = 0; at < bytes; at += CacheLineBytes) __builtin_prefetch(start + at, 1);
}

}  // namespace Engine
