// A dynamic_cast of a component that remembers its answer per dynamic type. Where many
// components are asked for a type every frame (every button asks its ancestors' components
// for canvas groups), the C++ runtime's cast is most of the work: it walks the class graph and
// compares type names as strings. The answer, and the offset of the T inside the object, depend only on the object's
// dynamic type, so the first component of a type pays for the cast and later ones cost a table
// look-up. Each thread keeps its own table per T; a slot that two types share is recomputed, so
// a collision costs time, never a wrong answer. GetComponent's own test (ComponentAs in
// component.h) compares the exact type for a final T and needs no table.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/component.h"

namespace Engine {
namespace Detail {

struct CastSlot {
  const std::type_info* Type = nullptr;
  std::int32_t Offset = 0;  // of the T from the Component, or NotCast
};

constexpr std::int32_t NotCast = INT32_MIN;
constexpr std::size_t CastSlots = 256;

inline std::size_t CastSlotOf(const std::type_info* type) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 56);
}

}  // namespace Detail

template <typename T>
T* ComponentCast(Component* component) {
  static_assert(Detail::CastSlots == 256, "CastSlotOf keeps the top 8 bits");
  if (component == nullptr) return nullptr;
  thread_local std::array<Detail::CastSlot, Detail::CastSlots> slots{};
  const std::type_info* type = &typeid(*component);
  Detail::CastSlot& slot = slots[Detail::CastSlotOf(type)];
  if (slot.Type != type) {
    T* cast = dynamic_cast<T*>(component);
    const std::ptrdiff_t offset =
        cast == nullptr ? 0 : reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component);
    // An offset too far for the slot (no real class has one) is cast every time.
    if (cast != nullptr && (offset < INT32_MIN + 1 || offset > INT32_MAX)) return cast;
    slot.Type = type;
    slot.Offset = cast == nullptr ? Detail::NotCast : static_cast<std::int32_t>(offset);
  }
  if (slot.Offset == Detail::NotCast) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.Offset);
}

template <typename T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace Engine
