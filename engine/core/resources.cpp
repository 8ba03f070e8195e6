#include "engine/core/resources.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/asset_error.h"
#include "engine/core/regular_file.h"

namespace Engine {
namespace {

// what: "file" or "text asset", for the message of a file that is not there.
std::string ReadAsset(const std::filesystem::path& path, const std::string& displayName, std::string_view what) {
  RegularFile::Result file = RegularFile::Read(path, Resources::MaxFileBytes);
  switch (file.status) {
    case RegularFile::Status::Read:
      return std::move(file.bytes);
    case RegularFile::Status::Missing:
      throw AssetError(fmt::format("{}: {} not found", displayName, what));
    case RegularFile::Status::NotRegular:
      throw AssetError(fmt::format("{}: not a regular file ({})", displayName, file.reason));
    case RegularFile::Status::TooLarge:
      throw AssetError(fmt::format("{}: too large ({})", displayName, file.reason));
    case RegularFile::Status::Unreadable:
      break;
  }
  throw AssetError(fmt::format("{}: cannot be read ({})", displayName, file.reason));
}

}  // namespace

bool Resources::StaysInside(std::string_view relative) {
  // Read segment by segment, without building a std::filesystem::path: every template
  // reference that a spawn reads comes through here.
  if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) return false;
  for (std::size_t start = 0; start <= relative.size();) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    if (relative.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::filesystem::path Resources::FileOf(std::string_view relative) const {
  if (auto it = _mapped.find(relative); it != _mapped.end()) return it->second;
  if (!StaysInside(relative)) {
    throw AssetError(
        fmt::format("resource path \"{}\" reaches outside the assets folder (it must be relative, "
                    "without \"..\")",
                    relative));
  }
  return _root / std::filesystem::path(relative);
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
  if (_mapped.find(relative) == _mapped.end() && !StaysInside(relative)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileOf(relative), ec)) return false;
  _existing.emplace(relative);
  return true;
}

std::string Resources::DisplayName(std::string_view relative) const {
  if (auto it = _mapped.find(relative); it != _mapped.end()) return it->second.string();
  return (_root / std::filesystem::path(relative)).string();
}

std::shared_ptr<const nlohmann::json> Resources::Json(std::string_view relative) {
  return Load<const nlohmann::json>(relative, [&](Resources&) {
    const std::string text = ReadAsset(FileOf(relative), DisplayName(relative), "file");
    try {
      return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers beyond double range
      throw AssetError(fmt::format("{}: not valid JSON: {}", DisplayName(relative), e.what()));
    }
  });
}

std::shared_ptr<const std::string> Resources::Text(std::string_view resourcePath) {
  const std::string relative = std::string(resourcePath) + ".txt";
  return Load<const std::string>(resourcePath, [&](Resources&) {
    return std::make_shared<const std::string>(ReadAsset(FileOf(relative), DisplayName(relative), "text asset"));
  });
}

}  // namespace Engine
