/*
 * Turns a layer name into its index in one fixed table by linear search, and an index back into
 * its name.
 */
#include "engine/core/layers.h"

#include <array>

namespace Engine {
namespace {

constexpr std::array<std::string_view, 32> Names = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "RunWaySurface",
};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty text, so an empty name would otherwise match slot 3.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (Names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  return layer >= 0 && layer < static_cast<int>(Names.size()) ? Names[static_cast<std::size_t>(layer)] : "";
}

}  // namespace Engine
