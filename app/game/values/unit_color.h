// Game progress values: the colours of runners and obstacles, the progress of the current
// game (GlobalVar), the game scene's registry (Context), the sound ids and a small score
// accumulator. Depends on the engine core (templates read UnitColor through its codec).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_reader.h"
#include "math/rgba.h"

namespace App::GameScene {

// A flag enumeration: single colours, which may be combined (3 = red and yellow).
enum class UnitColor : std::int32_t {
  Red = 1,
  Yellow = 2,
  Green = 4,
};

constexpr UnitColor operator|(UnitColor a, UnitColor b) {
  return static_cast<UnitColor>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class UnitColorExtension {
 public:
  // The display colour of a single colour; opaque black for 0 and for combinations.
  static Rgba ToColor(UnitColor color);
  // "Red", "Yellow" or "Green"; any other value as its decimal number.
  static std::string Name(UnitColor color);
  // The single colour of a name, or none.
  static std::optional<UnitColor> Parse(std::string_view name);
  static bool IsSingle(UnitColor color);
};

inline Rgba ToColor(UnitColor color) { return UnitColorExtension::ToColor(color); }

}  // namespace App::GameScene

// "Red", "Yellow", "Green", or an integer 0..7 (flags combined).
template <>
struct Engine::FieldCodec<App::GameScene::UnitColor> {
  static App::GameScene::UnitColor Decode(const nlohmann::json& value, FieldReader& reader);
};
