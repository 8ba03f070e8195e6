#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A reference to another template by resource path ("Prefabs/Stages/GoalFloor"). The path is
// interned: the copies of a template all name the same few others (every obstacle its
// debris), and a long course has tens of thousands of copies, so they share one string each.
class TemplateRef {
 public:
  TemplateRef() = default;
  // An empty path makes an unset reference.
  explicit TemplateRef(std::string_view path);

  const std::string& Path() const;
  bool IsSet() const { return _path != nullptr; }

 private:
  const std::string* _path = nullptr;
};

}  // namespace Engine
