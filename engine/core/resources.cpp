#include "engine/core/resources.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/asset_error.h"
#include "engine/core/regular_file.h"

namespace Engine {
namespace {

// The most values (objects, arrays, strings, numbers, ...) a JSON document may hold. The
// largest of the game's own holds about 1,300; 64 MiB of "{}," would hold 22 million, each a
// document node and in a scene an object with its node: gigabytes.
constexpr std::size_t MaxJsonValues = 250'000;

// Builds the document as nlohmann's own parser does, counting the values on the way and
// stopping past the limit. (nlohmann's parser callback would do the counting too, but it
// searches each array it closes an object in: quadratic in a list of objects.)
class CountingSax {
 public:
  using Json = nlohmann::json;
  CountingSax(Json& root, std::size_t limit) : _dom(root, true), _limit(limit) {}

  bool null() { return Count() && _dom.null(); }
  bool boolean(bool value) { return Count() && _dom.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return Count() && _dom.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Count() && _dom.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Count() && _dom.number_float(value, text);
  }
  bool string(Json::string_t& value) { return Count() && _dom.string(value); }
  bool binary(Json::binary_t& value) { return Count() && _dom.binary(value); }
  bool start_object(std::size_t size) { return Count() && _dom.start_object(size); }
  bool key(Json::string_t& value) { return _dom.key(value); }
  bool end_object() { return _dom.end_object(); }
  bool start_array(std::size_t size) { return Count() && _dom.start_array(size); }
  bool end_array() { return _dom.end_array(); }
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return _dom.parse_error(position, token, error);  // throws the parser's exception
  }

 private:
  bool Count() { return ++_values <= _limit; }

  nlohmann::detail::json_sax_dom_parser<Json> _dom;
  std::size_t _limit;
  std::size_t _values = 0;
};

// what: "file" or "text asset", for the message of a file that is not there.
std::string ReadAsset(const std::filesystem::path& path, const std::string& displayName, std::string_view what) {
  RegularFile::Result file = RegularFile::Read(path, Resources::MaxFileBytes);
  switch (file.status) {
    case RegularFile::Status::Read:
      // A member of a local is not moved on return by itself; without the move, up to 64 MiB would
      // be copied.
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
  // The minimum turns "no more slashes" into the end of the path, after which start passes the
  // size and the loop ends. For "Prefabs/.." the segments are 0 to 7 and 8 to 10, and the second
  // is refused.
  for (std::size_t start = 0; start <= relative.size();) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    if (relative.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::filesystem::path Resources::FileOf(std::string_view relative) const {
  // Mapped files come before the check, since they may lie anywhere.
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
  // What was known of the old file no longer holds. This must come before relative is moved from.
  // Content already loaded under the path stays cached, so map before the first load.
  _existing.erase(relative);
  _mapped[std::move(relative)] = std::move(file);
}

std::size_t Resources::NextTypeSlot() {
  // Shared by all Resources objects, because CacheOf keeps one number per type for all of them.
  static std::size_t next = 0;
  return next++;
}

bool Resources::Exists(std::string_view relative) const {
  if (_existing.find(relative) != _existing.end()) return true;
  // Checked here because FileOf would throw, while a path outside simply does not exist for the
  // caller.
  if (_mapped.find(relative) == _mapped.end() && !StaysInside(relative)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileOf(relative), ec)) return false;
  // Only success is remembered, so a file that appears later is still found.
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
    // Each value read costs a node of the document and, in a template or scene, an object or
    // a field: the count is bounded while parsing, before the memory is spent.
    auto document = std::make_shared<nlohmann::json>();
    try {
      CountingSax sax(*document, MaxJsonValues);
      if (!nlohmann::json::sax_parse(text, &sax)) {  // only the count stops it: errors throw
        throw AssetError(fmt::format("{}: more than {} values; a content file holds far fewer", DisplayName(relative),
                                     MaxJsonValues));
      }
      return std::shared_ptr<const nlohmann::json>(std::move(document));
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers beyond double range
      throw AssetError(fmt::format("{}: not valid JSON: {}", DisplayName(relative), e.what()));
    }
  });
}

std::shared_ptr<const std::string> Resources::Text(std::string_view resourcePath) {
  // The cache knows the text by its path without the extension, but a mapping must be made for the
  // path with ".txt".
  const std::string relative = std::string(resourcePath) + ".txt";
  return Load<const std::string>(resourcePath, [&](Resources&) {
    return std::make_shared<const std::string>(ReadAsset(FileOf(relative), DisplayName(relative), "text asset"));
  });
}

}  // namespace Engine
