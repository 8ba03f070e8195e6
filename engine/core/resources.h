// Loading of content under the assets folder by resource path, with a cache: JSON documents
// (templates, scenes, materials), text assets, and any other type through a loader function.
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace Engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path root = {}) : _root(std::move(root)) {}

  const std::filesystem::path& Root() const { return _root; }
  // The file of a resource path with its extension ("Prefabs/X.json").
  std::filesystem::path FileOf(std::string_view relative) const;
  // Serves a resource file from elsewhere (a designer's stage template outside assets/).
  void MapFile(std::string relative, std::filesystem::path file);
  bool Exists(std::string_view relative) const;
  // How a resource file is named in messages: the assets folder's name and the path.
  std::string DisplayName(std::string_view relative) const;

  // A parsed JSON document, cached; AssetError if missing or malformed.
  std::shared_ptr<const nlohmann::json> Json(std::string_view relative);
  // A text asset "Text/x" read from "Text/x.txt", cached; AssetError if missing.
  std::shared_ptr<const std::string> Text(std::string_view resourcePath);

  // Any cached resource: the loader runs once per path and type.
  template <typename T>
  std::shared_ptr<T> Load(std::string_view resourcePath, const std::function<std::shared_ptr<T>(Resources&)>& loader) {
    const Key key{std::type_index(typeid(T)), std::string(resourcePath)};
    auto it = _cache.find(key);
    if (it != _cache.end()) return std::any_cast<std::shared_ptr<T>>(it->second);
    auto loaded = loader(*this);
    _cache.emplace(key, loaded);
    return loaded;
  }

  void Clear() { _cache.clear(); }

 private:
  using Key = std::pair<std::type_index, std::string>;
  std::filesystem::path _root;
  std::map<std::string, std::filesystem::path, std::less<>> _mapped;
  std::map<Key, std::any> _cache;
};

}  // namespace Engine
