// Named layers, as physics masks and ray casts use them. The names are fixed per build.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int UI = 5;
  static constexpr int RunWaySurface = 8;

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string_view LayerToName(int layer);
  static std::uint32_t Mask(int layer) { return 1u << layer; }
  static constexpr std::uint32_t All = 0xFFFFFFFFu;
};

}  // namespace Engine
