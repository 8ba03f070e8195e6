// Observer lists of the widgets (a button's clicks, a toggle's changes): listeners run in
// the order they were added.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace Engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a handle for RemoveListener.
  int AddListener(Listener listener) {
    _listeners.push_back({++_lastHandle, std::move(listener)});
    return _lastHandle;
  }
  void RemoveListener(int handle) {
    std::erase_if(_listeners, [handle](const Entry& e) { return e.handle == handle; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(_listeners.size()); }

  // Listeners added or removed by a listener take effect from the next call.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    int handle;
    Listener listener;
  };
  std::vector<Entry> _listeners;
  int _lastHandle = 0;
};

}  // namespace Engine
