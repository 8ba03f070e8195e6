// Every canvas scaler in the game's scenes and templates has an AdaptiveCanvasScaler beside
// it, so every screen fits tall phones by the same rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Pavobox::UserInterfaces {
namespace {

// A missing "components" or "type" counts as no match, so incomplete entries do not throw.
bool HasComponent(const nlohmann::json& entry, const std::string& type) {
  if (!entry.contains("components")) return false;
  for (const auto& component : entry["components"]) {
    if (component.value("type", "") == type) return true;
  }
  return false;
}

// Walks the entry and its children depth first and extends the path with their names, so a report
// reads like "Prefabs/Screen.json/Screen"; an unnamed entry appears as "?".
void CollectScalersWithoutAdaptive(const nlohmann::json& entry, const std::string& path,
                                   std::vector<std::string>& missing) {
  const std::string here = path + "/" + entry.value("name", "?");
  // The two components must be on the same object; one on a parent or child does not count.
  if (HasComponent(entry, "CanvasScaler") && !HasComponent(entry, "AdaptiveCanvasScaler")) missing.push_back(here);
  if (entry.contains("children")) {
    for (const auto& child : entry["children"]) CollectScalersWithoutAdaptive(child, here, missing);
  }
}

TEST(CanvasContentTest, EveryCanvasScalerInTheAssetsHasAnAdaptiveCanvasScaler) {
  std::vector<std::string> missing;
  int scalers = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(SQUADRUN_ASSETS)) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    // The last argument turns parse exceptions off: bad JSON comes back discarded and the next
    // line skips the file.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) continue;
    const std::string name = std::filesystem::relative(file.path(), SQUADRUN_ASSETS).string();
    std::vector<nlohmann::json> entries;
    // A file with "objects" holds a list of entries; otherwise its root is the one entry.
    if (root.contains("objects")) {
      for (const auto& entry : root["objects"]) entries.push_back(entry);
    } else {
      entries.push_back(root);
    }
    for (const auto& entry : entries) CollectScalersWithoutAdaptive(entry, name, missing);
    // Counts files, not scalers: at most 1 for a file. The quotes in the search text keep
    // "AdaptiveCanvasScaler" from matching.
    scalers += static_cast<int>(std::string(root.dump()).find("\"CanvasScaler\"") != std::string::npos);
  }
  // Without this, a folder with no canvases would pass, since nothing would be missing.
  EXPECT_GT(scalers, 0) << "no canvas found: is the assets folder right?";
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "canvas scalers without an AdaptiveCanvasScaler beside them (see docs/kit.md):"
                               << list;
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
