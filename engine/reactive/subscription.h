// A disposable subscription to an event stream (observable.h): disposing it, or letting it
// go out of scope, stops its listener for good. Disposing twice is harmless.
#pragma once

#include <functional>
#include <utility>

namespace Engine::Reactive {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
  Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, {})) {}
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose();
  bool IsDisposed() const { return !_dispose; }

 private:
  std::function<void()> _dispose;
};

}  // namespace Engine::Reactive
