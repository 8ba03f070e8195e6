// Service locator: the shared services of the running engine (clock, scene graph, resources,
// routine scheduler, tweens, pointer, store and each system) found by type, so a module
// reaches what it needs without knowing what composes it. The runtime binds its own services
// for its lifetime and restores the previous ones after, so one runtime may run inside
// another (a test inside a benchmark's, say).
#pragma once

#include <stdexcept>

namespace Engine {

// Lets the composer keep bindings of different services in one list.
class ServiceBinding {
 public:
  virtual ~ServiceBinding() = default;
};

template <typename T>
class Service {
 public:
  // The bound service; throws std::logic_error when no runtime is running.
  static T& Get() {
    if (!_bound) throw std::logic_error("no engine runtime is running");
    return *_bound;
  }
  // The bound service, or null.
  static T* Find() { return _bound; }

  class Binding final : public ServiceBinding {
   public:
    explicit Binding(T& service) : _previous(_bound) { _bound = &service; }
    ~Binding() override { _bound = _previous; }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    T* _previous;
  };

 private:
  inline static T* _bound = nullptr;
};

}  // namespace Engine
