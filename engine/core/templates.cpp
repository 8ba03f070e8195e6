#include "engine/core/templates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/scene_graph.h"
#include "engine/core/service.h"

namespace Engine {
namespace {

using nlohmann::json;

constexpr int MaxNesting = 16;
// Levels of objects under a root, counting those of nested templates: the compiler, the
// spawner and every walk up or down a node chain recurse once per level.
constexpr int MaxDepth = 256;

// A template entry checked and decoded once, then spawned many times without looking at
// its JSON again (only the components read their own fields).
struct ObjectPlan {
  struct ComponentPlan {
    std::string type;
    const ComponentRegistry::Factory* factory;
    const json* fields;
  };
  std::string name;
  std::string displayPath;  // for messages: "Stage1/RunWay/P3"
  int index = 0;            // position in the template's object order
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
  // Set when the entry is an instance of another template.
  std::shared_ptr<const struct TemplatePlan> nested;
};

struct TemplatePlan {
  std::string file;
  std::shared_ptr<const json> document;  // keeps the component field entries alive
  std::vector<ObjectPlan> roots;
  // Paths for {"ref": ...}, relative to the template's root ("" is the root itself).
  std::map<std::string, int, std::less<>> pathIndex;
  int objectCount = 0;
  int depth = 0;  // levels of objects, the roots being level 1
  // What one spawn of the plan holds, instances of other templates included: its spawner
  // reserves room for them once.
  int scopeCount = 1;
  int componentCount = 0;  // this plan's own, not its instances'
};

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

class PlanCompiler {
 public:
  PlanCompiler(TemplatePlan& target, int nesting) : _target(target), _file(target.file), _nesting(nesting) {}

  // depth: the entry's level, the roots being level 1.
  ObjectPlan Compile(const json& entry, const std::string& lookupPath, const std::string& displayPath,
                     const std::string& defaultName, int depth) {
    if (depth > MaxDepth) Fail(displayPath, fmt::format("objects nest deeper than {} levels", MaxDepth));
    _target.depth = std::max(_target.depth, depth);
    if (!entry.is_object()) Fail(displayPath, "expected an object entry, got " + JsonTypeName(entry));
    ObjectPlan plan;
    plan.name = defaultName;
    plan.index = _target.objectCount++;
    _target.pathIndex.emplace(lookupPath, plan.index);
    plan.displayPath = displayPath;
    FieldReader reader(entry, _file, displayPath, "", nullptr);
    std::string templatePath;
    if (reader.Read("template", templatePath)) {
      if (_nesting >= MaxNesting) {
        Fail(displayPath, "templates nest too deeply (does \"" + templatePath + "\" include itself?)");
      }
      if (!Resources::StaysInside(templatePath)) {
        Fail(displayPath, "refers to template \"" + templatePath + "\", which reaches outside the assets folder");
      }
      if (!Service<Resources>::Get().Exists(templatePath + ".json")) {
        Fail(displayPath, "refers to template \"" + templatePath + "\", which does not exist");
      }
      plan.nested = LoadPlan(templatePath, _nesting + 1);
      const int reach = depth - 1 + plan.nested->depth;
      if (reach > MaxDepth) {
        Fail(displayPath, fmt::format("with template \"{}\" its objects nest {} levels deep, more than {}",
                                      templatePath, reach, MaxDepth));
      }
      _target.depth = std::max(_target.depth, reach);
      _target.scopeCount += plan.nested->scopeCount;
      plan.name = plan.nested->roots.front().name;
    }
    reader.Read("name", plan.name);
    std::string text;
    if (reader.Read("tag", text)) plan.tag = text;
    if (reader.Read("layer", text)) {
      const int layer = Layers::NameToLayer(text);
      if (layer < 0) Fail(displayPath, "unknown layer \"" + text + "\"");
      plan.layer = layer;
    }
    bool active = true;
    if (reader.Read("active", active)) plan.active = active;
    Vec3 v{0.0f};
    if (reader.Read("position", v)) plan.position = v;
    Quat q = Math::Identity();
    if (reader.Read("rotation", q)) plan.rotation = q;
    if (entry.contains("scale") && entry["scale"].is_number()) {
      float s = 1.0f;
      reader.Read("scale", s);
      plan.scale = Vec3(s);
    } else if (reader.Read("scale", v)) {
      plan.scale = v;
    }
    if (entry.contains("components")) {
      const json& components = entry["components"];
      reader.MarkRead("components");
      if (!components.is_array()) Fail(displayPath, "'components' must be an array");
      for (const json& c : components) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          Fail(displayPath, "every component needs a \"type\" name");
        }
        std::string type = c["type"].get<std::string>();
        const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
        if (!factory) Fail(displayPath, "unknown component type \"" + type + "\"");
        plan.components.push_back({std::move(type), factory, &c});
        ++_target.componentCount;
      }
    }
    if (entry.contains("children")) {
      const json& children = entry["children"];
      reader.MarkRead("children");
      if (!children.is_array()) Fail(displayPath, "'children' must be an array");
      for (const json& child : children) {
        std::string childName = "Object";
        if (child.is_object() && child.contains("name") && child["name"].is_string()) {
          childName = child["name"].get<std::string>();
        }
        plan.children.push_back(
            Compile(child, JoinPath(lookupPath, childName), displayPath + "/" + childName, childName, depth + 1));
      }
    }
    for (const auto& [key, value] : entry.items()) {
      if (!reader.WasRead(key)) Fail(displayPath, "unknown key '" + key + "'");
    }
    return plan;
  }

  static std::shared_ptr<const TemplatePlan> LoadPlan(std::string_view path, int nesting) {
    Resources& assets = Service<Resources>::Get();
    return assets.Load<const TemplatePlan>(path, [&](Resources&) {
      const std::string relative = std::string(path) + ".json";
      auto plan = std::make_shared<TemplatePlan>();
      plan->file = assets.DisplayName(relative);
      plan->document = assets.Json(relative);
      const std::string rootName = std::filesystem::path(path).filename().string();
      PlanCompiler compiler(*plan, nesting);
      plan->roots.push_back(compiler.Compile(*plan->document, "", rootName, rootName, 1));
      return std::shared_ptr<const TemplatePlan>(std::move(plan));
    });
  }

  static std::shared_ptr<const TemplatePlan> LoadScenePlan(const std::string& sceneName) {
    Resources& assets = Service<Resources>::Get();
    const std::string relative = "Scenes/" + sceneName + ".json";
    return assets.Load<const TemplatePlan>(relative, [&](Resources&) {
      auto plan = std::make_shared<TemplatePlan>();
      plan->file = assets.DisplayName(relative);
      plan->document = assets.Json(relative);
      const json& doc = *plan->document;
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        throw AssetError(plan->file + ": a scene needs an \"objects\" array");
      }
      PlanCompiler compiler(*plan, 0);
      for (const json& entry : doc["objects"]) {
        std::string name = "Object";
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
          name = entry["name"].get<std::string>();
        plan->roots.push_back(compiler.Compile(entry, name, name, name, 1));
      }
      return std::shared_ptr<const TemplatePlan>(std::move(plan));
    });
  }

 private:
  [[noreturn]] void Fail(const std::string& objectPath, const std::string& problem) const {
    throw AssetError(fmt::format("{}: object '{}': {}", _file, objectPath, problem));
  }

  TemplatePlan& _target;
  std::string _file;
  int _nesting;
};

// Spawns a plan's objects dormant, then reads every component's fields, then wakes them.
class PlanSpawner {
 public:
  // Returns the roots, in order.
  std::vector<SceneObject*> Spawn(const TemplatePlan& plan, Node* parent) {
    _scopes.reserve(static_cast<std::size_t>(plan.scopeCount));
    std::vector<SceneObject*> roots;
    Scope& scope = NewScope(plan);
    for (const ObjectPlan& root : plan.roots) roots.push_back(&Build(root, parent, scope));
    return roots;
  }

  void ReadFields() {
    for (Scope& scope : _scopes) {
      const Scope* s = &scope;
      auto resolve = [s](std::string_view path) { return Resolve(*s, path == "." ? std::string_view() : path); };
      for (const Pending& p : scope.pending) {
        FieldReader reader(*p.plan->fields, s->plan->file, *p.displayPath, p.plan->type, resolve);
        p.component->ReadFields(reader);
        reader.CheckAllRead();
      }
    }
  }

 private:
  struct Pending {
    Component* component;
    const ObjectPlan::ComponentPlan* plan;
    const std::string* displayPath;
  };
  struct Scope {
    const TemplatePlan* plan;
    std::vector<SceneObject*> objects;  // by plan index
    std::vector<Pending> pending;
    std::map<int, const Scope*> nested;  // the scopes of instances of other templates, by plan index
  };

  // A path of the scope, or one that runs on into an instance of another template
  // ("Squad/Dolly" names the object "Dolly" inside the instance "Squad").
  static SceneObject* Resolve(const Scope& scope, std::string_view path) {
    const auto& index = scope.plan->pathIndex;
    if (auto it = index.find(path); it != index.end()) return scope.objects[static_cast<std::size_t>(it->second)];
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
      const auto it = index.find(path.substr(0, slash));
      if (it == index.end()) continue;
      const auto inner = scope.nested.find(it->second);
      if (inner != scope.nested.end()) return Resolve(*inner->second, path.substr(slash + 1));
    }
    return nullptr;
  }

  Scope& NewScope(const TemplatePlan& plan) {
    if (_scopes.size() == _scopes.capacity()) throw std::logic_error("a template plan counted too few scopes");
    _scopes.push_back({&plan, std::vector<SceneObject*>(static_cast<std::size_t>(plan.objectCount)), {}, {}});
    _scopes.back().pending.reserve(static_cast<std::size_t>(plan.componentCount));
    return _scopes.back();
  }

  SceneObject& Build(const ObjectPlan& plan, Node* parent, Scope& scope) {
    SceneObject* object = nullptr;
    if (plan.nested) {
      Scope& inner = NewScope(*plan.nested);
      scope.nested.emplace(plan.index, &inner);
      object = &Build(plan.nested->roots.front(), parent, inner);
      object->SetName(plan.name);  // the instance's name, not its template root's
    } else {
      object = &Service<SceneGraph>::Get().CreateDormant(plan.name, parent);
    }
    scope.objects[static_cast<std::size_t>(plan.index)] = object;
    if (plan.tag) object->SetTag(*plan.tag);
    if (plan.layer) object->SetLayer(*plan.layer);
    if (plan.active) object->SetActive(*plan.active);
    Node& node = object->GetNode();
    if (plan.position) node.SetLocalPosition(*plan.position);
    if (plan.rotation) node.SetLocalRotation(*plan.rotation);
    if (plan.scale) node.SetLocalScale(*plan.scale);
    object->ReserveComponents(object->Components().size() + plan.components.size());
    for (const auto& c : plan.components) {
      Component& added = object->AddComponent((*c.factory)());
      scope.pending.push_back({&added, &c, &plan.displayPath});
    }
    for (const ObjectPlan& child : plan.children) Build(child, &node, scope);
    return *object;
  }

  // Reserved for the whole spawn up front, so nested scopes never move the others.
  std::vector<Scope> _scopes;
};

// Removes whatever a failed build left behind: every object created since the mark.
void DestroyCreatedSince(std::size_t mark) {
  SceneGraph& graph = Service<SceneGraph>::Get();
  for (std::size_t i = mark; i < graph.Objects().size(); ++i) graph.Destroy(*graph.Objects()[i]);
}

template <typename Place>
std::vector<SceneObject*> SpawnPlan(const TemplatePlan& plan, Place&& place) {
  SceneGraph& graph = Service<SceneGraph>::Get();
  const std::size_t mark = graph.Count();
  PlanSpawner spawner;
  std::vector<SceneObject*> roots;
  try {
    roots = spawner.Spawn(plan, nullptr);
    for (SceneObject* root : roots) place(*root);
    spawner.ReadFields();
  } catch (...) {
    DestroyCreatedSince(mark);
    throw;
  }
  for (SceneObject* root : roots) graph.Awaken(*root);
  return roots;
}

}  // namespace

SceneObject& Templates::Instantiate(std::string_view path, Node* parent) {
  const auto plan = PlanCompiler::LoadPlan(path, 0);
  return *SpawnPlan(*plan, [parent](SceneObject& root) {
            if (parent) root.GetNode().SetParent(parent, false);
          }).front();
}

SceneObject& Templates::Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Node* parent) {
  const auto plan = PlanCompiler::LoadPlan(path, 0);
  return *SpawnPlan(*plan, [&](SceneObject& root) {
            if (parent) root.GetNode().SetParent(parent, false);
            root.GetNode().SetPose(position, rotation);
          }).front();
}

bool Templates::IsSceneName(std::string_view sceneName) {
  if (sceneName.empty() || sceneName.front() == '.') return false;
  return std::all_of(sceneName.begin(), sceneName.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

void Templates::RequireSceneName(std::string_view sceneName) {
  if (IsSceneName(sceneName)) return;
  throw AssetError(
      fmt::format("scene \"{}\" is not a scene name: a scene is a file of Scenes/ named by letters, "
                  "digits, '_', '-' and '.', without folders",
                  sceneName));
}

bool Templates::SceneExists(std::string_view sceneName) {
  return IsSceneName(sceneName) && Service<Resources>::Get().Exists("Scenes/" + std::string(sceneName) + ".json");
}

std::vector<SceneObject*> Templates::SpawnScene(std::string_view sceneName) {
  RequireSceneName(sceneName);
  const auto plan = PlanCompiler::LoadScenePlan(std::string(sceneName));
  return SpawnPlan(*plan, [](SceneObject&) {});
}

}  // namespace Engine
