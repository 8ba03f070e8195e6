// Whether a JSON value is a number a float can hold: JSON numbers are doubles, and one
// beyond about 3.4e38 would become an infinite float (an endless track, clip or blend).
#pragma once

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Engine {

inline bool FitsFloat(const nlohmann::json& value) {
  return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace Engine
