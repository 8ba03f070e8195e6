/*
 * Maps colours to names and display colours, and decodes them from template JSON. ToColor, Name
 * and Parse scan one shared table for an exact match, so 0 and combined flags reach the fallback
 * of the first two. Decode sends strings through Parse, takes integers as flag values and refuses
 * everything else through the reader.
 */
#include "app/game/values/unit_color.h"

#include <array>

namespace App::GameScene {
namespace {

struct Named {
  UnitColor color;
  std::string_view name;
  Rgba display;
};

// A function-local static is built on first use, so callers don't depend on the initialisation
// order of other files.
const std::array<Named, 3>& Colors() {
  static const std::array<Named, 3> colors{{
      {UnitColor::Red, "Red", Math::FromBytes(248, 32, 64, 255)},
      {UnitColor::Yellow, "Yellow", Math::FromBytes(255, 169, 0, 255)},
      {UnitColor::Green, "Green", Math::FromBytes(0, 176, 41, 255)},
  }};
  return colors;
}

}  // namespace

Rgba UnitColorExtension::ToColor(UnitColor color) {
  for (const Named& c : Colors()) {
    if (c.color == color) return c.display;
  }
  return {0.0f, 0.0f, 0.0f, 1.0f};
}

std::string UnitColorExtension::Name(UnitColor color) {
  for (const Named& c : Colors()) {
    if (c.color == color) return std::string(c.name);
  }
  return std::to_string(static_cast<std::int32_t>(color));
}

std::optional<UnitColor> UnitColorExtension::Parse(std::string_view name) {
  for (const Named& c : Colors()) {
    if (c.name == name) return c.color;
  }
  return std::nullopt;
}

bool UnitColorExtension::IsSingle(UnitColor color) {
  // Compares whole values instead of testing bits: 3 contains Red but equals no single colour.
  return color == UnitColor::Red || color == UnitColor::Yellow || color == UnitColor::Green;
}

}  // namespace App::GameScene

App::GameScene::UnitColor Engine::FieldCodec<App::GameScene::UnitColor>::Decode(const nlohmann::json& value,
                                                                                FieldReader& reader) {
  using App::GameScene::UnitColor;
  if (value.is_string()) {
    const auto name = value.get<std::string>();
    if (auto color = App::GameScene::UnitColorExtension::Parse(name)) return *color;
    reader.Fail("expected \"Red\", \"Yellow\" or \"Green\", got \"" + name + "\"");
  }
  if (value.is_number_integer()) {
    // Read wide so that the range check comes before the narrowing cast. The flags 1, 2 and 4
    // combine to at most 7, and 0 means no colour.
    const auto number = value.get<long long>();
    if (number < 0 || number > 7) reader.Fail("expected a colour value from 0 to 7, got " + std::to_string(number));
    return static_cast<UnitColor>(number);
  }
  reader.Fail("expected a colour name or number, got " + JsonTypeName(value));
}
