// Component types by name, so that templates can name them. A type registers itself once,
// at static initialisation, with REGISTER_COMPONENT(Type, "Name").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static bool Register(std::string name, Factory factory);
  // None for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  // The factory of a name, or none; the pointer stays valid for the process.
  static const Factory* Find(std::string_view name);
  static std::vector<std::string> Names();
};

template <typename T>
struct ComponentRegistration {
  explicit ComponentRegistration(const char* name) {
    ComponentRegistry::Register(name, [] { return std::make_unique<T>(); });
  }
};

}  // namespace Engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(Type, Name) \
  static const ::Engine::ComponentRegistration<Type> ENGINE_CONCAT(componentRegistration_, __COUNTER__)(Name)
