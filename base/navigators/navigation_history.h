// The scene navigator's history: a stack of visited scenes, each with the parameter it was
// opened with. The top entry is the current scene.
#pragma once

#include <any>
#include <string>
#include <vector>

namespace Pavobase::Navigators {

struct Navigation {
  std::string SceneName;
  std::any Parameter;
  bool IsValid() const { return !SceneName.empty(); }
};

class NavigationHistory {
 public:
  int Depth() const { return static_cast<int>(_stack.size()); }
  bool IsEmpty() const { return _stack.empty(); }
  // The top entry, or an empty one (not stored) when the history is empty.
  Navigation Latest() const { return _stack.empty() ? Navigation{} : _stack.back(); }
  void Push(std::string sceneName, std::any parameter) {
    _stack.push_back({std::move(sceneName), std::move(parameter)});
  }
  // Removes up to depth entries; 0 or less removes nothing.
  void Pop(int depth) {
    for (int i = 0; i < depth && !_stack.empty(); ++i) _stack.pop_back();
  }
  void Clear() { _stack.clear(); }

 private:
  std::vector<Navigation> _stack;
};

}  // namespace Pavobase::Navigators
