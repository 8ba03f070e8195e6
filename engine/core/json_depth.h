// How deeply a JSON value nests, found without recursion: the parser takes any depth, but
// copying, printing and comparing values recurse once per level, and a file nested tens of
// thousands of levels deep would overflow the stack there. Readers that keep or print what
// they read refuse a document deeper than their limit first.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// The levels of arrays and objects down to the deepest value (a number is 0, [] and [1] are
// 1, [[1]] is 2), counted up to `limit + 1` at most, so a caller compares it with its limit.
inline int JsonDepth(const nlohmann::json& value, int limit) {
  std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
  int deepest = 0;
  while (!open.empty()) {
    const auto [at, level] = open.back();
    open.pop_back();
    if (!at->is_structured()) continue;
    deepest = std::max(deepest, level + 1);
    if (deepest > limit) return deepest;
    for (const nlohmann::json& child : *at) open.emplace_back(&child, level + 1);
  }
  return deepest;
}

}  // namespace Engine
