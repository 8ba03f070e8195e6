/*
 * Resolves resource names to shared meshes, textures and materials through the runtime's
 * Resources, which runs the given loader for a name it does not hold yet. Procedural meshes and
 * textures come from builder maps filled by the Register functions, the rest from .png and .json
 * files. Loading problems surface as AssetError, which the field codecs and ReadTexture turn into
 * a failure of the template field being read.
 */
#include "engine/render/render_assets.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/asset_error.h"
#include "engine/core/resources.h"
#include "engine/core/service.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture_factory.h"

namespace Engine {
namespace {

template <typename T>
using Builders = std::map<std::string, std::function<std::shared_ptr<T>()>, std::less<>>;

template <typename T>
Builders<T>& BuildersOf() {
  // A function-local static is constructed on first call, so static initializers in other source
  // files can register builders whatever order they run in.
  static Builders<T> builders;
  return builders;
}

// Meshes every template may use.
const bool builtinMeshes = [] {
  RenderAssets::RegisterMesh("Builtin/Box", [] { return MeshFactory::Box(Vec3(1.0f)); });
  return true;
}();

const bool builtinTextures = [] {
  RenderAssets::RegisterTexture("Builtin/LaneMarkings", [] { return TextureFactory::LaneMarkings(); });
  return true;
}();

template <typename T>
std::shared_ptr<T> Built(std::string_view kind, std::string_view name) {
  // The builder is looked up inside the loader, so an unknown name throws when the load runs, not
  // at registration.
  return Service<Resources>::Get().Load<T>(name, [&](Resources&) {
    const auto& builders = BuildersOf<T>();
    auto it = builders.find(name);
    if (it == builders.end()) throw AssetError(fmt::format("unknown built-in {} \"{}\"", kind, name));
    return it->second();
  });
}

}  // namespace

bool RenderAssets::RegisterMesh(std::string name, std::function<std::shared_ptr<Mesh>()> build) {
  // emplace keeps the first builder: registering a taken name changes nothing and returns false.
  return BuildersOf<Mesh>().emplace(std::move(name), std::move(build)).second;
}

bool RenderAssets::RegisterTexture(std::string name, std::function<std::shared_ptr<Texture>()> build) {
  return BuildersOf<Texture>().emplace(std::move(name), std::move(build)).second;
}

std::shared_ptr<Mesh> RenderAssets::LoadMesh(std::string_view name) {
  (void)builtinMeshes;
  return Built<Mesh>("mesh", name);
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view path) {
  (void)builtinTextures;
  // Registered names are tried first, so a built-in wins over an image file with the same path.
  if (BuildersOf<Texture>().count(path)) return Built<Texture>("texture", path);
  Resources& assets = Service<Resources>::Get();
  return assets.Load<Texture>(path, [&](Resources&) {
    const std::string relative = std::string(path) + ".png";
    if (!assets.Exists(relative)) throw AssetError(fmt::format("{}: image not found", assets.DisplayName(relative)));
    try {
      return Texture::Load(assets.FileOf(relative).string());
    } catch (const std::exception& e) {
      // Puts the file's display name before the decoder's message, which need not mention it.
      throw AssetError(fmt::format("{}: {}", assets.DisplayName(relative), e.what()));
    }
  });
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(std::string_view path) {
  Resources& assets = Service<Resources>::Get();
  return assets.Load<Material>(path, [&](Resources&) {
    const std::string relative = std::string(path) + ".json";
    auto doc = assets.Json(relative);
    try {
      // Textures named by the material go through LoadTexture, so materials naming the same one
      // share it.
      return Material::FromJson(*doc, assets.DisplayName(relative),
                                [](const std::string& texture) { return LoadTexture(texture); });
    } catch (const AssetError&) {
      // An AssetError, such as one from a nested texture load, passes unchanged; other exceptions
      // are converted below, since the codecs catch AssetError alone.
      throw;
    } catch (const std::exception& e) {
      throw AssetError(e.what());
    }
  });
}

std::shared_ptr<Material> FieldCodec<std::shared_ptr<Material>>::Decode(const nlohmann::json& value,
                                                                        FieldReader& reader) {
  // An explicit JSON null means no material and is not an error.
  if (value.is_null()) return nullptr;
  if (!value.is_string()) reader.Fail("expected a material path, got " + JsonTypeName(value));
  try {
    return RenderAssets::LoadMaterial(value.get_ref<const std::string&>());
  } catch (const AssetError& e) {
    reader.Fail(std::string("refers to a material that cannot be loaded: ") + e.what());
  }
}

std::shared_ptr<Mesh> FieldCodec<std::shared_ptr<Mesh>>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (value.is_null()) return nullptr;
  if (!value.is_string()) reader.Fail("expected a mesh name, got " + JsonTypeName(value));
  try {
    return RenderAssets::LoadMesh(value.get_ref<const std::string&>());
  } catch (const AssetError& e) {
    reader.Fail(e.what());
  }
}

void RenderAssets::ReadTexture(FieldReader& reader, std::string_view field, std::shared_ptr<Texture>& out) {
  std::string path;
  // An absent field leaves out as it was, so a component's default survives; an empty path clears
  // it.
  if (!reader.Read(field, path)) return;
  if (path.empty()) {
    out = nullptr;
    return;
  }
  try {
    out = LoadTexture(path);
  } catch (const AssetError& e) {
    reader.Fail(field, std::string("refers to a texture that cannot be loaded: ") + e.what());
  }
}

}  // namespace Engine
