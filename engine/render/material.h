// Surface descriptions shared by draws (std::shared_ptr); Copy() makes an independent one
// that can be tinted without touching the original.
//
// Material file format (JSON object; unknown keys are errors so that typos show):
//   "Shader"        required: "Lit", "Unlit", "SkyGradient" or "Particle"
//   "Color"         colour, default white
//   "Texture"       resource path of an image, handed to the texture resolver
//   "TextureScale"  [u, v] tiling, default [1, 1]
//   "TextureOffset" [u, v], default [0, 0]
//   "SkyTop", "SkyHorizon", "SkyBottom"
//                   colours of the gradient sky; required for "SkyGradient", refused otherwise
// A colour is "#RRGGBB" or "#RRGGBBAA" (hex bytes), or [r, g, b] / [r, g, b, a] in 0..1.
// Example: { "Shader": "Lit", "Color": "#F82040", "Texture": "Textures/RunWay" }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/texture.h"
#include "math/rgba.h"
#include "math/vec.h"

namespace Engine {

class Material {
 public:
  enum class Kind { Lit, Unlit, SkyGradient, Particle };

  // Turns a texture resource path into a texture; throws std::runtime_error when it cannot.
  using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& path)>;

  explicit Material(Kind kind = Kind::Lit, Rgba color = Rgba(1.0f), std::string name = {});

  static std::shared_ptr<Material> Create(Kind kind, Rgba color = Rgba(1.0f), std::string name = {});
  // Reads the file format above. sourceName names the file in error messages; a named
  // texture is loaded through resolve when given, else only its path is kept.
  // Throws std::runtime_error "<sourceName>: field \"<key>\": <what is wrong>".
  static std::shared_ptr<Material> FromJson(const nlohmann::json& json, std::string_view sourceName,
                                            const TextureResolver& resolve = {});

  // A new material with the same values; changing one never changes the other.
  std::shared_ptr<Material> Copy() const;

  const std::string& Name() const { return _name; }
  Kind ShaderKind() const { return _kind; }
  void SetShaderKind(Kind kind) { _kind = kind; }
  const Rgba& Color() const { return _color; }
  void SetColor(const Rgba& color) { _color = color; }
  const std::shared_ptr<Texture>& MainTexture() const { return _texture; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  // The resource path the texture came from, empty for one set in code.
  const std::string& TexturePath() const { return _texturePath; }
  const Vec2& TextureScale() const { return _textureScale; }
  void SetTextureScale(const Vec2& scale) { _textureScale = scale; }
  const Vec2& TextureOffset() const { return _textureOffset; }
  void SetTextureOffset(const Vec2& offset) { _textureOffset = offset; }

  // Gradient sky: colour straight up, at the horizon and straight down.
  const Rgba& SkyTop() const { return _skyTop; }
  const Rgba& SkyHorizon() const { return _skyHorizon; }
  const Rgba& SkyBottom() const { return _skyBottom; }
  void SetSkyColors(const Rgba& top, const Rgba& horizon, const Rgba& bottom);

  // Drawn in the blended pass after opaque geometry.
  bool IsTransparent() const { return _kind == Kind::Particle || _color.a < 1.0f; }

  static std::string_view KindName(Kind kind);

 private:
  Kind _kind;
  Rgba _color;
  std::string _name;
  std::shared_ptr<Texture> _texture;
  std::string _texturePath;
  Vec2 _textureScale{1.0f};
  Vec2 _textureOffset{0.0f};
  Rgba _skyTop{0.33f, 0.58f, 0.93f, 1.0f};
  Rgba _skyHorizon{0.84f, 0.91f, 0.98f, 1.0f};
  Rgba _skyBottom{0.60f, 0.70f, 0.84f, 1.0f};
};

}  // namespace Engine
