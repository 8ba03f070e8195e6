// The running runtime's resources, for game code (beside Time, Input, Store and World).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/resources.h"

namespace Engine {

class Assets {
 public:
  // For loading a type of one's own through Resources::Load and its cache.
  static Resources& Current();
  static std::filesystem::path FileOf(std::string_view relative) { return Current().FileOf(relative); }
  static std::string DisplayName(std::string_view relative) { return Current().DisplayName(relative); }
  static std::shared_ptr<const nlohmann::json> Json(std::string_view relative) { return Current().Json(relative); }
  static std::shared_ptr<const std::string> Text(std::string_view resourcePath) { return Current().Text(resourcePath); }
  static void MapFile(std::string relative, std::filesystem::path file) {
    Current().MapFile(std::move(relative), std::move(file));
  }
};

}  // namespace Engine
