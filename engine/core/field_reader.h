// Typed reading of a component's fields from its template entry. Each field type has a
// FieldCodec; other modules add codecs for their own types (materials, enumerations).
// Every problem is an AssetError naming the file, the object and the field; fields that no
// component reads are reported too, so a misspelt name never passes silently.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/asset_error.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"
#include "math/quat.h"
#include "math/rgba.h"
#include "math/vec.h"

namespace Engine {

class FieldReader;

template <typename T, typename Enable = void>
struct FieldCodec;  // static T Decode(const nlohmann::json& value, FieldReader& reader);

class FieldReader {
 public:
  using ObjectResolver = std::function<SceneObject*(std::string_view path)>;

  // The names are kept as views: they must outlive the reader.
  FieldReader(const nlohmann::json& fields, std::string_view file, std::string_view objectPath,
              std::string_view componentType, ObjectResolver resolver);

  // Reads the field if present; returns whether it was.
  template <typename T>
  bool Read(std::string_view field, T& out) {
    const auto it = _fields.find(field);
    if (it == _fields.end()) return false;
    MarkRead(it.key());
    _current = field;
    out = FieldCodec<T>::Decode(*it, *this);
    _current = {};
    return true;
  }
  // Like Read, but a missing field is an error.
  template <typename T>
  void Require(std::string_view field, T& out) {
    if (!Read(field, out)) Fail(field, "is required but missing");
  }

  // Like Require, for a reference: one that names nothing (null) is an error too, `problem`.
  template <typename T>
  void RequireLinked(std::string_view field, T& out, std::string_view problem) {
    Require(field, out);
    if (!out) Fail(field, problem);
  }

  [[noreturn]] void Fail(std::string_view problem) const { Fail(_current, problem); }
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
  // Raises an error for every field present in the template that nobody read.
  void CheckAllRead() const;
  // The name must outlive the reader (a key of the template's JSON, or a literal).
  void MarkRead(std::string_view field);
  bool WasRead(std::string_view field) const;

  SceneObject* ResolveObject(std::string_view path) const { return _resolver(path); }
  std::string_view File() const { return _file; }

 private:
  const nlohmann::json& _fields;
  std::string_view _file;
  std::string_view _objectPath;
  std::string_view _componentType;
  ObjectResolver _resolver;
  // Names point into the template's JSON. A reader is made for every component spawned, and
  // most read a handful of fields: those stay off the heap.
  static constexpr std::size_t InlineNames = 8;
  std::array<std::string_view, InlineNames> _firstRead;
  std::size_t _readCount = 0;
  std::vector<std::string_view> _moreRead;
  std::string_view _current;
};

std::string JsonTypeName(const nlohmann::json& value);

// A number read into a float must fit one (a value beyond about 3.4e38 would become infinite);
// what: how the value is named in the message ("" for the field itself).
float NarrowToFloat(const nlohmann::json& value, FieldReader& reader, std::string_view what = {});

// Integers must fit their type: a value beyond it is refused, never truncated.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static T Decode(const nlohmann::json& value, FieldReader& reader) {
    if constexpr (std::is_integral_v<T>) {
      if (!value.is_number_integer()) reader.Fail("expected an integer, got " + JsonTypeName(value));
      const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<std::uint64_t>())
                                                   : std::in_range<T>(value.get<std::int64_t>());
      if (!fits) {
        if (std::is_unsigned_v<T> && !value.is_number_unsigned() && value.get<std::int64_t>() < 0) {
          reader.Fail("expected a non-negative integer");
        }
        reader.Fail(fmt::format("is {}, outside {} to {}", value.dump(), std::numeric_limits<T>::min(),
                                std::numeric_limits<T>::max()));
      }
      return value.get<T>();
    } else if constexpr (std::is_same_v<T, float>) {
      return NarrowToFloat(value, reader);
    } else {
      if (!value.is_number()) reader.Fail("expected a number, got " + JsonTypeName(value));
      return value.get<T>();
    }
  }
};

template <>
struct FieldCodec<bool> {
  static bool Decode(const nlohmann::json& value, FieldReader& reader);
};
template <>
struct FieldCodec<std::string> {
  static std::string Decode(const nlohmann::json& value, FieldReader& reader);
};
template <>
struct FieldCodec<Vec2> {
  static Vec2 Decode(const nlohmann::json& value, FieldReader& reader);
};
template <>
struct FieldCodec<Vec3> {
  static Vec3 Decode(const nlohmann::json& value, FieldReader& reader);
};
// [r, g, b, a] in 0..1 (alpha optional), or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Rgba> {
  static Rgba Decode(const nlohmann::json& value, FieldReader& reader);
};
// Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
  static Quat Decode(const nlohmann::json& value, FieldReader& reader);
};
// A resource path of a template that must exist.
template <>
struct FieldCodec<TemplateRef> {
  static TemplateRef Decode(const nlohmann::json& value, FieldReader& reader);
};
// {"ref": "path/inside/template"}; "" or "." is the template's root.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static Ref<SceneObject> Decode(const nlohmann::json& value, FieldReader& reader);
};

template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static Ref<T> Decode(const nlohmann::json& value, FieldReader& reader) {
    SceneObject* object = FieldCodec<Ref<SceneObject>>::Decode(value, reader).Get();
    if (!object) return {};
    T* component = object->GetComponent<T>();
    if (!component) reader.Fail("refers to object '" + object->Name() + "', which has no component of the needed type");
    return Ref<T>(component);
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static std::vector<T> Decode(const nlohmann::json& value, FieldReader& reader) {
    if (!value.is_array()) reader.Fail("expected an array, got " + JsonTypeName(value));
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& item : value) items.push_back(FieldCodec<T>::Decode(item, reader));
    return items;
  }
};

}  // namespace Engine
