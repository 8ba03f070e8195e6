/*
 * Reads a stage's colours from JSON and lets component fields refer to them by resource path.
 * Decode turns a field's string into a call to Load, which asks the resource cache for that path
 * and hands it the callback that parses the file. Errors travel the other way: Load throws an
 * AssetError naming the file, and Decode reports it as a failure of the referring field.
 */
#include "app/game/stage/stage_color_config.h"

#include "engine/core/assets.h"
#include "engine/render/render_assets.h"

namespace App::GameScene::Entities {

std::shared_ptr<const StageColorConfig> StageColorConfig::Load(std::string_view path) {
  Engine::Resources& assets = Engine::Assets::Current();
  const std::string relative = std::string(path) + ".json";
  return assets.Load<const StageColorConfig>(path, [&](Engine::Resources&) {
    const auto doc = assets.Json(relative);
    const std::string file = assets.DisplayName(relative);
    if (!doc->is_object()) throw Engine::AssetError(file + ": expected a JSON object");
    // The asset's keys are read like a component's fields, so typos and bad values are named.
    Engine::FieldReader reader(*doc, file, "StageColorConfig", "", nullptr);
    auto config = std::make_shared<StageColorConfig>();
    reader.Require("SkyBox", config->SkyBox);
    reader.Require("LightColor", config->LightColor);
    reader.Require("FogColor", config->FogColor);
    // Has to follow every Require, because a key that nothing has read by now counts as unknown.
    reader.CheckAllRead();
    return std::shared_ptr<const StageColorConfig>(std::move(config));
  });
}

}  // namespace App::GameScene::Entities

std::shared_ptr<const App::GameScene::Entities::StageColorConfig>
Engine::FieldCodec<std::shared_ptr<const App::GameScene::Entities::StageColorConfig>>::Decode(
    const nlohmann::json& value, FieldReader& reader) {
  // An explicit null is valid and means that the stage has no configuration.
  if (value.is_null()) return nullptr;
  if (!value.is_string())
    reader.Fail("expected the resource path of a colour configuration, got " + JsonTypeName(value));
  try {
    return App::GameScene::Entities::StageColorConfig::Load(value.get<std::string>());
  } catch (const AssetError& e) {
    // No value is returned after this call, so the function relies on Fail to leave by throwing.
    reader.Fail(std::string("refers to a colour configuration that cannot be loaded: ") + e.what());
  }
}
