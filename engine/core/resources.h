// Loading of content under the assets folder by resource path, with a cache: JSON documents
// (templates, scenes, materials), text assets, and any other type through a loader function.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class Resources {
 public:
  // The largest asset file read; anything bigger is refused rather than read into memory.
  static constexpr std::uintmax_t MaxFileBytes = 64u << 20;

  explicit Resources(std::filesystem::path root = {}) : _root(std::move(root)) {}

  const std::filesystem::path& Root() const { return _root; }
  // The file of a resource path with its extension ("Prefabs/X.json"). AssetError for a path
  // that would reach outside the assets folder (absolute, or with a ".." part).
  std::filesystem::path FileOf(std::string_view relative) const;
  // Whether a resource path names something inside the assets folder.
  static bool StaysInside(std::string_view relative);
  // Serves a resource file from elsewhere (a designer's stage template outside assets/).
  void MapFile(std::string relative, std::filesystem::path file);
  bool Exists(std::string_view relative) const;
  // How a resource file is named in messages: the file itself, under the assets folder the
  // program was given (or the mapped file), so the user finds the file the message means.
  std::string DisplayName(std::string_view relative) const;

  // A parsed JSON document, cached; AssetError if missing, not a regular file, too large or
  // malformed.
  std::shared_ptr<const nlohmann::json> Json(std::string_view relative);
  // A text asset "Text/x" read from "Text/x.txt", cached; AssetError if missing.
  std::shared_ptr<const std::string> Text(std::string_view resourcePath);

  // Any cached resource: the loader runs once per path and type.
  // loader: Resources& -> std::shared_ptr<T>, called only on a miss.
  template <typename T, typename Loader>
  std::shared_ptr<T> Load(std::string_view resourcePath, Loader&& loader) {
    Cache& cache = CacheOf<T>();
    const Cache::Entry*& recent = cache.RecentFor(resourcePath);
    if (recent && recent->first == resourcePath) return std::static_pointer_cast<T>(recent->second);
    auto it = cache.entries.find(resourcePath);
    if (it == cache.entries.end()) {
      std::shared_ptr<T> loaded = loader(*this);
      it = cache.entries.emplace(std::string(resourcePath), std::const_pointer_cast<std::remove_const_t<T>>(loaded))
               .first;
    }
    recent = &*it;
    return std::static_pointer_cast<T>(it->second);
  }

  void Clear() {
    _caches.clear();
    _existing.clear();
  }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Cache {
    using Map = std::unordered_map<std::string, std::shared_ptr<void>, StringHash, std::equal_to<>>;
    using Entry = Map::value_type;
    // Spawning asks for the same few paths again and again, read from the same cached
    // documents: the last entry found for a path at a given address is compared before the
    // path is hashed. Entries are never removed but all at once, so these stay valid.
    static constexpr std::size_t RecentSlots = 16;
    const Entry*& RecentFor(std::string_view path) {
      return recent[(reinterpret_cast<std::uintptr_t>(path.data()) >> 3) % RecentSlots];
    }
    Map entries;
    std::array<const Entry*, RecentSlots> recent{};
  };

  // One cache per resource type, found by a number given to each type once, so a lookup
  // compares paths only.
  static std::size_t NextTypeSlot();
  template <typename T>
  Cache& CacheOf() {
    static const std::size_t slot = NextTypeSlot();
    if (_caches.size() <= slot) _caches.resize(slot + 1);
    return _caches[slot];
  }

  std::filesystem::path _root;
  std::map<std::string, std::filesystem::path, std::less<>> _mapped;
  std::deque<Cache> _caches;  // grows at the end: references stay valid while loaders nest
  // Files found once stay found for the run: spawning must not ask the disk every time.
  mutable std::unordered_set<std::string, StringHash, std::equal_to<>> _existing;
};

}  // namespace Engine
