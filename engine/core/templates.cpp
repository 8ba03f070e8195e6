#include "engine/core/templates.h"

#include <map>
#include <memory>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

using nlohmann::json;

constexpr int MaxNesting = 16;

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Builds one template's (or scene's) objects dormant, then reads every field, then wakes.
class TemplateBuilder {
 public:
  TemplateBuilder(std::string file, int nesting) : _file(std::move(file)), _nesting(nesting) {}

  SceneObject& BuildRoot(const json& entry, Node* parent, std::string lookupName, std::string displayName) {
    return BuildObject(entry, parent, std::move(lookupName), std::move(displayName));
  }

  // Reads the fields of this builder's components and of the nested ones, in creation order.
  void ReadFields() {
    for (auto& p : _pending) {
      auto paths = _paths;
      FieldReader reader(*p.fields, _file, p.displayPath, p.type, [paths](std::string_view path) -> SceneObject* {
        auto it = paths->find(std::string(path == "." ? "" : path));
        return it == paths->end() ? nullptr : it->second;
      });
      p.component->ReadFields(reader);
      reader.CheckAllRead();
    }
    for (auto& nested : _nested) nested->ReadFields();
  }

 private:
  struct Pending {
    Component* component;
    const json* fields;
    std::string displayPath;
    std::string type;
  };

  [[noreturn]] void Fail(const std::string& objectPath, const std::string& problem) const {
    throw AssetError(fmt::format("{}: object '{}': {}", _file, objectPath, problem));
  }

  template <typename T>
  T Value(const json& entry, const char* key, const std::string& path, T fallback) {
    if (!entry.contains(key)) return fallback;
    FieldReader reader(entry, _file, path, "", [](std::string_view) { return nullptr; });
    T value = fallback;
    reader.Read(key, value);
    return value;
  }

  SceneObject& BuildObject(const json& entry, Node* parent, const std::string& lookupPath,
                           const std::string& displayPath) {
    if (!entry.is_object()) Fail(displayPath, "expected an object entry, got " + JsonTypeName(entry));
    static const std::set<std::string> known = {"name",  "tag",        "layer",    "active",  "position",
                                                "rotation", "scale",   "components", "children", "template"};
    for (const auto& [key, value] : entry.items()) {
      if (!known.count(key)) Fail(displayPath, "unknown key '" + key + "'");
    }

    SceneObject* object = nullptr;
    if (entry.contains("template")) {
      const std::string inner = Value<std::string>(entry, "template", displayPath, "");
      if (_nesting >= MaxNesting) Fail(displayPath, "templates nest too deeply (does \"" + inner + "\" include itself?)");
      object = &BuildNested(inner, parent, displayPath);
    } else {
      object = &Runtime::Current().Graph().CreateDormant("Object", parent);
    }
    const std::string name = Value<std::string>(entry, "name", displayPath, entry.contains("template") ? object->Name() : "Object");
    object->SetName(name);
    _paths->emplace(lookupPath, object);

    object->SetTag(Value<std::string>(entry, "tag", displayPath, object->Tag()));
    if (entry.contains("layer")) {
      const std::string layerName = Value<std::string>(entry, "layer", displayPath, "");
      const int layer = Layers::NameToLayer(layerName);
      if (layer < 0) Fail(displayPath, "unknown layer \"" + layerName + "\"");
      object->SetLayer(layer);
    }
    object->SetActive(Value<bool>(entry, "active", displayPath, object->ActiveSelf()));
    Node& node = object->GetNode();
    node.SetLocalPosition(Value<Vec3>(entry, "position", displayPath, node.LocalPosition()));
    node.SetLocalRotation(Value<Quat>(entry, "rotation", displayPath, node.LocalRotation()));
    if (entry.contains("scale") && entry["scale"].is_number()) {
      node.SetLocalScale(Vec3(entry["scale"].get<float>()));
    } else {
      node.SetLocalScale(Value<Vec3>(entry, "scale", displayPath, node.LocalScale()));
    }

    if (entry.contains("components")) {
      const json& components = entry["components"];
      if (!components.is_array()) Fail(displayPath, "'components' must be an array");
      for (const json& c : components) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          Fail(displayPath, "every component needs a \"type\" name");
        }
        const std::string type = c["type"].get<std::string>();
        auto component = ComponentRegistry::Create(type);
        if (!component) Fail(displayPath, "unknown component type \"" + type + "\"");
        Component& added = object->AddComponent(std::move(component));
        _pending.push_back({&added, &c, displayPath, type});
      }
    }
    if (entry.contains("children")) {
      const json& children = entry["children"];
      if (!children.is_array()) Fail(displayPath, "'children' must be an array");
      for (const json& child : children) {
        const std::string childName =
            child.is_object() && child.contains("name") && child["name"].is_string() ? child["name"].get<std::string>() : "Object";
        BuildObject(child, &node, JoinPath(lookupPath, childName), displayPath + "/" + childName);
      }
    }
    return *object;
  }

  SceneObject& BuildNested(const std::string& path, Node* parent, const std::string& displayPath) {
    Resources& assets = Runtime::Current().Assets();
    if (!assets.Exists(path + ".json")) Fail(displayPath, "refers to template \"" + path + "\", which does not exist");
    auto doc = assets.Json(path + ".json");
    auto nested = std::make_unique<TemplateBuilder>(assets.DisplayName(path + ".json"), _nesting + 1);
    const std::string rootName = std::filesystem::path(path).filename().string();
    SceneObject& root = nested->BuildRoot(*doc, parent, "", rootName);
    if (!doc->contains("name")) root.SetName(rootName);
    nested->_documents.push_back(std::move(doc));
    _nested.push_back(std::move(nested));
    return root;
  }

  std::string _file;
  int _nesting;
  std::shared_ptr<std::map<std::string, SceneObject*>> _paths = std::make_shared<std::map<std::string, SceneObject*>>();
  std::vector<Pending> _pending;
  std::vector<std::unique_ptr<TemplateBuilder>> _nested;
  std::vector<std::shared_ptr<const json>> _documents;  // keeps nested entries alive while reading
};

// Removes whatever a failed build left behind: every object created since the mark.
void DestroyCreatedSince(std::size_t mark) {
  SceneGraph& graph = Runtime::Current().Graph();
  for (std::size_t i = mark; i < graph.Objects().size(); ++i) graph.Destroy(*graph.Objects()[i]);
}

// Builds, reads fields and wakes; on any error the half-built objects are removed.
template <typename Build>
SceneObject& Spawn(const std::string& path, Build&& placeRoot) {
  Resources& assets = Runtime::Current().Assets();
  const std::string relative = path + ".json";
  auto doc = assets.Json(relative);
  TemplateBuilder builder(assets.DisplayName(relative), 0);
  SceneObject* root = nullptr;
  const std::size_t mark = Runtime::Current().Graph().Count();
  try {
    const std::string rootName = std::filesystem::path(path).filename().string();
    root = &builder.BuildRoot(*doc, nullptr, "", rootName);
    if (!doc->contains("name")) root->SetName(rootName);
    placeRoot(*root);
    builder.ReadFields();
  } catch (...) {
    DestroyCreatedSince(mark);
    throw;
  }
  Runtime::Current().Graph().Awaken(*root);
  return *root;
}

}  // namespace

SceneObject& Templates::Instantiate(std::string_view path, Node* parent) {
  return Spawn(std::string(path), [parent](SceneObject& root) {
    if (parent) root.GetNode().SetParent(parent, false);
  });
}

SceneObject& Templates::Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Node* parent) {
  return Spawn(std::string(path), [&](SceneObject& root) {
    if (parent) root.GetNode().SetParent(parent, false);
    root.GetNode().SetPose(position, rotation);
  });
}

bool Templates::SceneExists(std::string_view sceneName) {
  return Runtime::Current().Assets().Exists("Scenes/" + std::string(sceneName) + ".json");
}

std::vector<SceneObject*> Templates::SpawnScene(std::string_view sceneName) {
  Resources& assets = Runtime::Current().Assets();
  const std::string relative = "Scenes/" + std::string(sceneName) + ".json";
  auto doc = assets.Json(relative);
  const std::string file = assets.DisplayName(relative);
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
    throw AssetError(file + ": a scene needs an \"objects\" array");
  }
  TemplateBuilder builder(file, 0);
  std::vector<SceneObject*> roots;
  const std::size_t mark = Runtime::Current().Graph().Count();
  try {
    for (const json& entry : (*doc)["objects"]) {
      const std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                   ? entry["name"].get<std::string>()
                                   : "Object";
      roots.push_back(&builder.BuildRoot(entry, nullptr, name, name));
    }
    builder.ReadFields();
  } catch (...) {
    DestroyCreatedSince(mark);
    throw;
  }
  for (SceneObject* root : roots) Runtime::Current().Graph().Awaken(*root);
  return roots;
}

}  // namespace Engine
