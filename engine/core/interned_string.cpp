/*
 * Keeps one hash set of texts and returns references to its elements, which stay put when the set
 * rehashes.
 */
#include "engine/core/interned_string.h"

#include <functional>
#include <unordered_set>

namespace Engine {
namespace {

// Transparent, like the equality beside it, so that a lookup by string_view builds no temporary
// std::string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

const std::string& InternedString(std::string_view text) {
  // Never destroyed: holders may ask during static destruction.
  static auto* const texts = new std::unordered_set<std::string, TextHash, std::equal_to<>>();
  auto it = texts->find(text);
  if (it == texts->end()) it = texts->emplace(text).first;
  return *it;
}

}  // namespace Engine
