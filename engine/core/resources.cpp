#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/asset_error.h"

namespace Engine {
namespace {

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

}  // namespace

std::filesystem::path Resources::FileOf(std::string_view relative) const {
  auto it = _mapped.find(relative);
  return it != _mapped.end() ? it->second : _root / std::filesystem::path(relative);
}

void Resources::MapFile(std::string relative, std::filesystem::path file) {
  _existing.erase(relative);
  _mapped[std::move(relative)] = std::move(file);
}

std::size_t Resources::NextTypeSlot() {
  static std::size_t next = 0;
  return next++;
}

bool Resources::Exists(std::string_view relative) const {
  if (_existing.find(relative) != _existing.end()) return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileOf(relative), ec)) return false;
  _existing.emplace(relative);
  return true;
}

std::string Resources::DisplayName(std::string_view relative) const {
  if (auto it = _mapped.find(relative); it != _mapped.end()) return it->second.string();
  return (std::filesystem::path("assets") / std::filesystem::path(relative)).string();
}

std::shared_ptr<const nlohmann::json> Resources::Json(std::string_view relative) {
  return Load<const nlohmann::json>(relative, [&](Resources&) {
    std::string text;
    if (!ReadFile(FileOf(relative), text)) throw AssetError(fmt::format("{}: file not found", DisplayName(relative)));
    try {
      return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
      throw AssetError(fmt::format("{}: not valid JSON: {}", DisplayName(relative), e.what()));
    }
  });
}

std::shared_ptr<const std::string> Resources::Text(std::string_view resourcePath) {
  const std::string relative = std::string(resourcePath) + ".txt";
  return Load<const std::string>(resourcePath, [&](Resources&) {
    std::string text;
    if (!ReadFile(FileOf(relative), text))
      throw AssetError(fmt::format("{}: text asset not found", DisplayName(relative)));
    return std::make_shared<const std::string>(std::move(text));
  });
}

}  // namespace Engine
