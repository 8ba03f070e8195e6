#include "engine/core/template_ref.h"

#include "engine/core/interned_string.h"

namespace Engine {

// The paths are the assets' own, a few dozen in all.
TemplateRef::TemplateRef(std::string_view path) {
  if (!path.empty()) _path = &InternedString(path);
}

const std::string& TemplateRef::Path() const {
  static const std::string unset;
  return _path ? *_path : unset;
}

}  // namespace Engine
