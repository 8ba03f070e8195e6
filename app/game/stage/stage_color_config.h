// A stage's colours: a data asset (assets/Stages/Colors/<name>.json) shared by reference.
//   { "SkyBox": "Materials/Sky/Morning", "LightColor": "#FFF4E0", "FogColor": "#CFE3F7" }
#pragma once

#include <memory>

#include "engine/core/field_reader.h"
#include "engine/render/material.h"
#include "math/rgba.h"

namespace App::GameScene::Entities {

struct StageColorConfig {
  std::shared_ptr<Engine::Material> SkyBox;
  Rgba LightColor{1.0f};
  Rgba FogColor{1.0f};

  // The asset at a resource path, loaded once per runtime; AssetError naming the file.
  static std::shared_ptr<const StageColorConfig> Load(std::string_view path);
};

}  // namespace App::GameScene::Entities

// A colour configuration field: its resource path.
template <>
struct Engine::FieldCodec<std::shared_ptr<const App::GameScene::Entities::StageColorConfig>> {
  static std::shared_ptr<const App::GameScene::Entities::StageColorConfig> Decode(const nlohmann::json& value,
                                                                                  FieldReader& reader);
};
