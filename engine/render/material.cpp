/*
 * Turns a JSON object into a Material, refusing anything it does not fully understand. FromJson
 * checks the keys first, then the shader kind, since the kind decides which sky colours are
 * required or refused, then the remaining values. A local reader looks up fields and converts
 * colours and vectors, and its errors carry the source name and the field. The texture comes last,
 * through the caller's resolver if there is one.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

namespace Engine {

namespace {

// Searched both ways: FromJson finds a kind by its exact, case-sensitive name, KindName a name by
// its kind. A new kind needs a row here, or files cannot select it.
constexpr std::array<std::pair<Material::Kind, std::string_view>, 4> kindNames{{
    {Material::Kind::Lit, "Lit"},
    {Material::Kind::Unlit, "Unlit"},
    {Material::Kind::SkyGradient, "SkyGradient"},
    {Material::Kind::Particle, "Particle"},
}};

// Must list each key that FromJson looks up, since a key left out is refused before it can be
// read. The error text for unknown fields repeats this list by hand.
constexpr std::array<std::string_view, 8> knownKeys{"Shader",        "Color",  "Texture",    "TextureScale",
                                                    "TextureOffset", "SkyTop", "SkyHorizon", "SkyBottom"};

// Keeps a reference to the JSON and a view of the source name, so both must outlive the reader.
class FieldReader {
 public:
  FieldReader(const nlohmann::json& json, std::string_view source) : _json(json), _source(source) {}

  // Being noreturn lets the value readers end in a call to it without a return statement.
  [[noreturn]] void Fail(std::string_view key, std::string_view what) const {
    throw std::runtime_error(fmt::format("{}: field \"{}\": {}", _source, key, what));
  }

  // The pointer leads into the JSON itself. A key holding JSON null still gives a non-null
  // pointer, so it fails the type checks instead of counting as absent.
  const nlohmann::json* Find(std::string_view key) const {
    const auto it = _json.find(key);
    return it == _json.end() ? nullptr : &*it;
  }

  Rgba ReadColor(std::string_view key, const nlohmann::json& value) const {
    constexpr std::string_view ColourFormat =
        "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] with numbers in 0..1";
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      // The lengths include the '#'. Testing the size first also keeps text[0] from being read on
      // an empty string.
      if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        Fail(key, fmt::format("{}, got \"{}\"", ColourFormat, text));
      // Alpha starts at 255, so a six-digit colour is opaque.
      std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
      // i stands just before each digit pair: for "#F82040" it takes 0, 2 and 4, reading
      // characters 1-2, 3-4 and 5-6 into bytes 0, 1 and 2.
      for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int byte = 0;
        for (std::size_t j = i + 1; j <= i + 2; ++j) {
          const char c = text[j];
          int digit = -1;
          if (c >= '0' && c <= '9')
            digit = c - '0';
          else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
          else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
          if (digit < 0) Fail(key, fmt::format("{}, got \"{}\"", ColourFormat, text));
          // The first digit is the high one: "F8" gives 15, then 15 * 16 + 8 = 248.
          byte = byte * 16 + digit;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(byte);
      }
      return Math::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
      // Starting from all ones leaves alpha at 1 when the array has three numbers.
      Rgba color(1.0f);
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) Fail(key, fmt::format("{}, got {}", ColourFormat, value.dump()));
        const float c = value[i].get<float>();
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(c >= 0.0f && c <= 1.0f)) Fail(key, fmt::format("{}, got {}", ColourFormat, value.dump()));
        color[static_cast<int>(i)] = c;
      }
      return color;
    }
    Fail(key, fmt::format("{}, got {}", ColourFormat, value.dump()));
  }

  Vec2 ReadVec2(std::string_view key, const nlohmann::json& value) const {
    // The order matters: the elements are looked at only once the value is known to be an array of
    // two.
    if (!value.is_array() || value.size() != 2 || !FitsFloat(value[0]) || !FitsFloat(value[1])) {
      Fail(key, fmt::format("expected [u, v] with two numbers within float range, got {}", value.dump()));
    }
    return {value[0].get<float>(), value[1].get<float>()};
  }

 private:
  const nlohmann::json& _json;
  std::string_view _source;
};

}  // namespace

Material::Material(Kind kind, Rgba color, std::string name) : _kind(kind), _color(color), _name(std::move(name)) {}

std::shared_ptr<Material> Material::Create(Kind kind, Rgba color, std::string name) {
  return std::make_shared<Material>(kind, color, std::move(name));
}

// The copy constructor duplicates the texture pointer, not the texture, so both materials share
// one image until either is given another.
std::shared_ptr<Material> Material::Copy() const { return std::make_shared<Material>(*this); }

void Material::SetSkyColors(const Rgba& top, const Rgba& horizon, const Rgba& bottom) {
  _skyTop = top;
  _skyHorizon = horizon;
  _skyBottom = bottom;
}

std::string_view Material::KindName(Kind kind) {
  for (const auto& [k, name] : kindNames) {
    if (k == kind) return name;
  }
  return "?";
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string_view sourceName,
                                             const TextureResolver& resolve) {
  if (!json.is_object()) {
    throw std::runtime_error(
        fmt::format("{}: a material file must hold a JSON object, got {}", sourceName, json.type_name()));
  }
  const FieldReader reader(json, sourceName);
  // Runs before any field is read, so a misspelt key is reported even if "Shader" is missing too.
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (std::string_view k : knownKeys) known = known || k == key;
    if (!known) {
      reader.Fail(key,
                  "unknown field (known: Shader, Color, Texture, TextureScale, TextureOffset, "
                  "SkyTop, SkyHorizon, SkyBottom)");
    }
  }

  const nlohmann::json* shader = reader.Find("Shader");
  if (shader == nullptr) reader.Fail("Shader", "missing; expected \"Lit\", \"Unlit\", \"SkyGradient\" or \"Particle\"");
  if (!shader->is_string()) reader.Fail("Shader", fmt::format("expected a string, got {}", shader->dump()));
  const std::string& shaderName = shader->get_ref<const std::string&>();
  const auto kind =
      std::find_if(kindNames.begin(), kindNames.end(), [&](const auto& entry) { return entry.second == shaderName; });
  if (kind == kindNames.end()) {
    reader.Fail(
        "Shader",
        fmt::format("unknown shader \"{}\"; expected \"Lit\", \"Unlit\", \"SkyGradient\" or \"Particle\"", shaderName));
  }

  // The source name becomes the material's name. Fields absent from the file keep the defaults set
  // here and in the class.
  auto material = Create(kind->first, Rgba(1.0f), std::string(sourceName));
  if (const auto* color = reader.Find("Color")) material->_color = reader.ReadColor("Color", *color);
  if (const auto* scale = reader.Find("TextureScale"))
    material->_textureScale = reader.ReadVec2("TextureScale", *scale);
  if (const auto* offset = reader.Find("TextureOffset")) {
    material->_textureOffset = reader.ReadVec2("TextureOffset", *offset);
  }

  constexpr std::array<std::string_view, 3> skyKeys{"SkyTop", "SkyHorizon", "SkyBottom"};
  // Same order as skyKeys. Other kinds leave these values untouched, so SetSkyColors below just
  // writes their defaults back.
  std::array<Rgba, 3> sky{material->_skyTop, material->_skyHorizon, material->_skyBottom};
  for (std::size_t i = 0; i < skyKeys.size(); ++i) {
    const auto* value = reader.Find(skyKeys[i]);
    if (material->_kind == Kind::SkyGradient) {
      if (value == nullptr)
        reader.Fail(skyKeys[i], "missing; a \"SkyGradient\" material needs SkyTop, SkyHorizon and SkyBottom");
      sky[i] = reader.ReadColor(skyKeys[i], *value);
    } else if (value != nullptr) {
      reader.Fail(skyKeys[i],
                  fmt::format("only a \"SkyGradient\" material has sky colours, this one is \"{}\"", shaderName));
    }
  }
  material->SetSkyColors(sky[0], sky[1], sky[2]);

  if (const auto* texture = reader.Find("Texture")) {
    if (!texture->is_string() || texture->get_ref<const std::string&>().empty()) {
      reader.Fail("Texture", fmt::format("expected a resource path string, got {}", texture->dump()));
    }
    // Stored before the resolver runs, so the path is kept even when no resolver is given.
    material->_texturePath = texture->get<std::string>();
    if (resolve) {
      try {
        material->_texture = resolve(material->_texturePath);
      } catch (const std::exception& e) {
        // Rethrown through Fail so that the resolver's own message gains the material file and
        // field in front.
        reader.Fail("Texture", e.what());
      }
      // A null result counts as failure, so with a resolver a material naming a texture is never
      // returned without one.
      if (material->_texture == nullptr)
        reader.Fail("Texture", fmt::format("no texture \"{}\"", material->_texturePath));
    }
  }
  return material;
}

}  // namespace Engine
