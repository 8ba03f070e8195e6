/*
 * Keeps one process-wide map from names to factories, which registration fills and the lookups
 * read.
 */
#include "engine/core/component_registry.h"

#include <map>

namespace Engine {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  // Built on the first call, so registrations from other source files' static initialisers find it
  // ready whatever order they run in.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}

}  // namespace

bool ComponentRegistry::Register(std::string name, Factory factory) {
  // A name already taken keeps its first factory, and the call returns false.
  return Factories().emplace(std::move(name), std::move(factory)).second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second();
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : &it->second;
}

bool ComponentRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

}  // namespace Engine
