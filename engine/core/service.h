// Service locator: the shared services of the running engine (clock, scene graph, resources,
// routine scheduler, tweens, pointer, store and each system) found by type, so a module
// reaches what it needs without knowing what composes it. The runtime binds its own services
// for its lifetime and restores the previous ones after, so one runtime may run inside
// another (a test inside a benchmark's, say).
#pragma once

#include "engine/core/misuse.h"

namespace Engine {

// Lets the composer keep bindings of different services in one list.
class ServiceBinding {
 public:
  virtual ~ServiceBinding() = default;
};

template <typename T>
class Service {
 public:
  // The bound service. With no runtime running there is none: misuse with no safe path, which
  // stops the program naming the call.
  static T& Get() {
    if (!_bound) [[unlikely]]
      MisuseFatal("Service::Get", "no running engine runtime provides this service");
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
