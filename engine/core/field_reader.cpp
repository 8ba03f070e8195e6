/*
 * Turns JSON values into typed fields and throws on the first one that does not fit. Read, in the
 * header, marks the name as read, makes it the current field and calls the matching codec; the
 * codecs here check a value's kind and shape, then convert it. They report through Fail, which
 * throws, so the code after a check relies on it having passed. CheckAllRead belongs after the
 * component's last read, since it rejects names not yet marked.
 */
#include "engine/core/field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/json_number.h"
#include "engine/core/resources.h"
#include "engine/core/service.h"

namespace Engine {

std::string JsonTypeName(const nlohmann::json& value) {
  // Tested before is_number, which is also true for integers.
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return "null";
}

// The fields are held by reference, so the JSON must outlive the reader just as the names do.
FieldReader::FieldReader(const nlohmann::json& fields, std::string_view file, std::string_view objectPath,
                         std::string_view componentType, ObjectResolver resolver)
    : _fields(fields),
      _file(file),
      _objectPath(objectPath),
      _componentType(componentType),
      _resolver(std::move(resolver)) {}

void FieldReader::Fail(std::string_view field, std::string_view problem) const {
  const std::string component = _componentType.empty() ? "" : fmt::format("component {}: ", _componentType);
  throw AssetError(fmt::format("{}: object '{}': {}field '{}' {}", _file, _objectPath, component, field, problem));
}

void FieldReader::MarkRead(std::string_view field) {
  // A field read twice counts once, as CheckAllRead compares the count with the number of fields.
  if (WasRead(field)) return;
  if (_readCount < InlineNames) {
    _firstRead[_readCount] = field;
  } else {
    _moreRead.push_back(field);
  }
  ++_readCount;
}

bool FieldReader::WasRead(std::string_view field) const {
  // _readCount goes on past the array's eight slots, so it is capped here: after ten names, eight
  // are searched in the array and two in the vector.
  const auto inlineEnd = _firstRead.begin() + static_cast<std::ptrdiff_t>(std::min(_readCount, InlineNames));
  return std::find(_firstRead.begin(), inlineEnd, field) != inlineEnd ||
         std::find(_moreRead.begin(), _moreRead.end(), field) != _moreRead.end();
}

void FieldReader::CheckAllRead() const {
  // The usual case is settled by counting alone: with "type", "speed" and "mass" present and the
  // last two read, 2 + 1 equals 3. Names are looked up only when the totals differ.
  if (_readCount + (_fields.contains("type") ? 1 : 0) == _fields.size()) return;
  for (const auto& [key, value] : _fields.items()) {
    if (key != "type" && !WasRead(key)) Fail(key, "is not a field of this component");
  }
}

namespace {

float Element(const nlohmann::json& value, std::size_t i, FieldReader& reader) {
  const nlohmann::json& element = value[i];
  if (!element.is_number()) reader.Fail(fmt::format("expected numbers, element {} is {}", i, JsonTypeName(element)));
  // The message is made only for a number out of range: this runs for every vector read.
  const double number = element.get<double>();
  // Compared while still a double, because converting one beyond a float's range is undefined
  // behaviour.
  if (std::abs(number) <= std::numeric_limits<float>::max()) return static_cast<float>(number);
  return NarrowToFloat(element, reader, fmt::format("element {}", i));
}

void ExpectArray(const nlohmann::json& value, std::size_t minSize, std::size_t maxSize, FieldReader& reader) {
  if (!value.is_array() || value.size() < minSize || value.size() > maxSize) {
    reader.Fail(
        minSize == maxSize
            ? fmt::format("expected an array of {} numbers, got {}", minSize, JsonTypeName(value))
            : fmt::format("expected an array of {} to {} numbers, got {}", minSize, maxSize, JsonTypeName(value)));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Distinct from the digit 0, so the colour codec can tell a bad character from a valid zero.
  return -1;
}

}  // namespace

// With an empty what the message reads "field 'speed' is 1e+39", otherwise "field 'speed' has
// element 1 at 1e+39".
float NarrowToFloat(const nlohmann::json& value, FieldReader& reader, std::string_view what) {
  if (!value.is_number()) reader.Fail("expected a number, got " + JsonTypeName(value));
  if (!FitsFloat(value)) {
    const std::string shown = value.dump();
    reader.Fail(what.empty() ? fmt::format("is {}, beyond the range of a float (about 3.4e38)", shown)
                             : fmt::format("has {} at {}, beyond the range of a float (about 3.4e38)", what, shown));
  }
  return value.get<float>();
}

bool FieldCodec<bool>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (!value.is_boolean()) reader.Fail("expected true or false, got " + JsonTypeName(value));
  return value.get<bool>();
}

std::string FieldCodec<std::string>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (!value.is_string()) reader.Fail("expected a string, got " + JsonTypeName(value));
  return value.get<std::string>();
}

Vec2 FieldCodec<Vec2>::Decode(const nlohmann::json& value, FieldReader& reader) {
  ExpectArray(value, 2, 2, reader);
  return {Element(value, 0, reader), Element(value, 1, reader)};
}

Vec3 FieldCodec<Vec3>::Decode(const nlohmann::json& value, FieldReader& reader) {
  ExpectArray(value, 3, 3, reader);
  return {Element(value, 0, reader), Element(value, 1, reader), Element(value, 2, reader)};
}

Rgba FieldCodec<Rgba>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      float channels[4] = {0, 0, 0, 1};
      bool ok = true;
      // Seven characters give three passes and leave alpha at 1; nine give four. In "#FF8000" the
      // second pass reads '8' and '0', so 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
      for (std::size_t c = 0; c < (text.size() - 1) / 2; ++c) {
        const int hi = HexDigit(text[1 + 2 * c]);
        const int lo = HexDigit(text[2 + 2 * c]);
        ok = ok && hi >= 0 && lo >= 0;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {channels[0], channels[1], channels[2], channels[3]};
    }
    reader.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
  }
  ExpectArray(value, 3, 4, reader);
  // Array values are taken as they are, neither divided by 255 nor clamped to 0..1.
  return {Element(value, 0, reader), Element(value, 1, reader), Element(value, 2, reader),
          value.size() == 4 ? Element(value, 3, reader) : 1.0f};
}

Quat FieldCodec<Quat>::Decode(const nlohmann::json& value, FieldReader& reader) {
  return Math::Euler(FieldCodec<Vec3>::Decode(value, reader));
}

TemplateRef FieldCodec<TemplateRef>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (value.is_null()) return {};
  if (!value.is_string()) reader.Fail("expected a template path, got " + JsonTypeName(value));
  const std::string& path = value.get_ref<const std::string&>();
  // Comes before the existence test, so a path leading outside is refused without being looked up.
  if (!Resources::StaysInside(path)) {
    reader.Fail("refers to template \"" + path + "\", which reaches outside the assets folder");
  }
  // One buffer for the file name: every template reference that a spawn reads comes here.
  static thread_local std::string file;
  // The assignment replaces the text of the previous call. "props/crate" is looked up as
  // "props/crate.json", while the returned reference is made from the path without the extension.
  file.assign(path).append(".json");
  if (!Service<Resources>::Get().Exists(file)) {
    reader.Fail("refers to template \"" + path + "\", which does not exist");
  }
  return TemplateRef(path);
}

Ref<SceneObject> FieldCodec<Ref<SceneObject>>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (value.is_null()) return {};
  // The order matters: on a const object, [] requires the key to exist, so contains has to come
  // first.
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
    reader.Fail("expected {\"ref\": \"path/in/template\"}, got " + JsonTypeName(value));
  }
  const std::string& path = value["ref"].get_ref<const std::string&>();
  SceneObject* object = reader.ResolveObject(path);
  if (!object) reader.Fail("refers to \"" + path + "\", which is not an object of this template");
  return Ref<SceneObject>(object);
}

}  // namespace Engine
