// Render resources by resource path, cached in the runtime's resources:
//   materials  "Materials/Runway"   -> assets/Materials/Runway.json (material file format)
//   textures   "Textures/Grid"      -> assets/Textures/Grid.png, or a built-in "Builtin/..." one
//   meshes     "Builtin/Box"        -> a named procedural mesh of the mesh library
// and the template field codecs for them, so components can read materials and meshes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_reader.h"
#include "engine/geometry/mesh.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace Engine {

class RenderAssets {
 public:
  // AssetError naming the file and what is wrong.
  static std::shared_ptr<Material> LoadMaterial(std::string_view path);
  static std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // A texture field given as a resource path; an empty path is none, one that cannot be
  // loaded fails the field.
  static void ReadTexture(FieldReader& reader, std::string_view field, std::shared_ptr<Texture>& out);
  // The shared mesh of a name registered with RegisterMesh; AssetError for an unknown name.
  static std::shared_ptr<Mesh> LoadMesh(std::string_view name);

  // Adds a named procedural mesh ("Builtin/Box"); built once, on first use.
  static bool RegisterMesh(std::string name, std::function<std::shared_ptr<Mesh>()> build);
  static bool RegisterTexture(std::string name, std::function<std::shared_ptr<Texture>()> build);
};

// A material field: its resource path.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static std::shared_ptr<Material> Decode(const nlohmann::json& value, FieldReader& reader);
};
// A mesh field: a registered mesh name.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static std::shared_ptr<Mesh> Decode(const nlohmann::json& value, FieldReader& reader);
};

}  // namespace Engine
