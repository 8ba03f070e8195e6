// Float colours, r g b a in 0..1.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace Math {

using Rgba = glm::vec4;

inline Rgba FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

inline Rgba Lerp(const Rgba& a, const Rgba& b, float t) { return a + (b - a) * t; }

}  // namespace Math

using Math::Rgba;
