/*
 * Reads the build's settings from a JSON asset into a plain struct, field by field, so that one
 * bad field does not cost the other. Problems end up in the log and not with the caller.
 */
#include "app/shell/boot/build_settings.h"

#include "engine/core/asset_error.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace App::Shell {
namespace {

void ReadString(const nlohmann::json& document, const char* field, std::string& out) {
  const auto it = document.find(field);
  // On either failure out keeps the value it came with, which is the empty string for a fresh
  // BuildSettings.
  if (it == document.end() || !it->is_string()) {
    Engine::Log::Errorf("{}: field '{}' {}", Engine::Assets::DisplayName(BuildSettings::ResourceFile), field,
                        it == document.end() ? "is missing" : "must be a string");
    return;
  }
  out = it->get<std::string>();
}

}  // namespace

BuildSettings BuildSettings::Read() {
  BuildSettings settings;
  try {
    const auto document = Engine::Assets::Json(ResourceFile);
    // Throwing here sends a document of the wrong shape through the same handler as an asset error
    // from the load.
    if (!document->is_object()) throw Engine::AssetError(fmt::format("{}: expected an object", ResourceFile));
    ReadString(*document, "_contactPageAddress", settings.ContactPageAddress);
    ReadString(*document, "_attributionAppToken", settings.AttributionAppToken);
  } catch (const Engine::AssetError& e) {
    Engine::Log::Errorf("build settings not read: {}", e.what());
  }
  return settings;
}

}  // namespace App::Shell
