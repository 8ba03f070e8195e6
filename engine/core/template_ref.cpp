#include "engine/core/template_ref.h"

#include <functional>
#include <unordered_set>

namespace Engine {
namespace {

struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

// Kept for the program's life: the paths are the assets' own, a few dozen in all.
std::unordered_set<std::string, PathHash, std::equal_to<>>& InternedPaths() {
  static auto* const paths = new std::unordered_set<std::string, PathHash, std::equal_to<>>();
  return *paths;
}

}  // namespace

TemplateRef::TemplateRef(std::string_view path) {
  if (path.empty()) return;
  auto& paths = InternedPaths();
  auto it = paths.find(path);
  if (it == paths.end()) it = paths.emplace(path).first;
  _path = &*it;
}

const std::string& TemplateRef::Path() const {
  static const std::string unset;
  return _path ? *_path : unset;
}

}  // namespace Engine
