#include "engine/core/templates.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/scene_graph.h"
#include "engine/core/service.h"
#include "engine/core/world.h"

namespace Engine {
namespace {

using nlohmann::json;

constexpr int MaxNesting = 16;
// Levels of objects under a root, counting those of nested templates: the compiler, the
// spawner and every walk up or down a node chain recurse once per level.
constexpr int MaxDepth = 256;
// Objects one spawn of a template or scene may make, instances of other templates counted
// in: a few kilobytes of templates that include each other a hundred times a level would
// otherwise ask for billions of objects before the first is made.
constexpr std::int64_t MaxSpawnObjects = 200'000;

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
  // The objects one spawn makes, those of instances of other templates included (at most
  // MaxSpawnObjects).
  std::int64_t spawnCount = 0;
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
    CountSpawned(1, displayPath, nullptr);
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
      // The instance's root stands for this entry, counted above.
      CountSpawned(plan.nested->spawnCount - 1, displayPath, &templatePath);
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
  void CountSpawned(std::int64_t objects, const std::string& displayPath, const std::string* templatePath) {
    _target.spawnCount += objects;
    if (_target.spawnCount <= MaxSpawnObjects) return;
    if (templatePath == nullptr) {
      Fail(displayPath, fmt::format("one spawn would make more than {} objects", MaxSpawnObjects));
    }
    Fail(displayPath, fmt::format("with template \"{}\" ({} objects a copy) one spawn would make more than {} objects",
                                  *templatePath, objects + 1, MaxSpawnObjects));
  }

  [[noreturn]] void Fail(const std::string& objectPath, const std::string& problem) const {
    throw AssetError(fmt::format("{}: object '{}': {}", _file, objectPath, problem));
  }

  TemplatePlan& _target;
  std::string _file;
  int _nesting;
};

// Spawns a plan's objects dormant, then reads every component's fields, then wakes them.
// A spawner keeps the room of its lists from one spawn to the next (see SpawnerLease).
class PlanSpawner {
 public:
  // Returns the roots, in order.
  const std::vector<SceneObject*>& Spawn(const TemplatePlan& plan, Node* parent) {
    const auto scopes = static_cast<std::size_t>(plan.scopeCount);
    if (_scopes.size() < scopes) _scopes.resize(scopes);
    _scopeLimit = scopes;
    _scopesUsed = 0;
    _roots.clear();
    Scope& scope = NewScope(plan);
    for (const ObjectPlan& root : plan.roots) _roots.push_back(&Build(root, parent, scope));
    return _roots;
  }

  void ReadFields() {
    for (std::size_t i = 0; i < _scopesUsed; ++i) {
      const Scope* s = &_scopes[i];
      auto resolve = [s](std::string_view path) { return Resolve(*s, path == "." ? std::string_view() : path); };
      for (const Pending& p : s->pending) {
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
    const TemplatePlan* plan = nullptr;
    std::vector<SceneObject*> objects;  // by plan index
    std::vector<Pending> pending;
    // The scopes of instances of other templates, by plan index, in increasing order.
    std::vector<std::pair<int, const Scope*>> nested;
  };

  // A path of the scope, or one that runs on into an instance of another template
  // ("Squad/Dolly" names the object "Dolly" inside the instance "Squad").
  static SceneObject* Resolve(const Scope& scope, std::string_view path) {
    const auto& index = scope.plan->pathIndex;
    if (auto it = index.find(path); it != index.end()) return scope.objects[static_cast<std::size_t>(it->second)];
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
      const auto it = index.find(path.substr(0, slash));
      if (it == index.end()) continue;
      const auto inner = std::lower_bound(scope.nested.begin(), scope.nested.end(), it->second,
                                          [](const auto& entry, int at) { return entry.first < at; });
      if (inner != scope.nested.end() && inner->first == it->second) {
        return Resolve(*inner->second, path.substr(slash + 1));
      }
    }
    return nullptr;
  }

  Scope& NewScope(const TemplatePlan& plan) {
    if (_scopesUsed == _scopeLimit) throw std::logic_error("a template plan counted too few scopes");
    Scope& scope = _scopes[_scopesUsed++];
    scope.plan = &plan;
    scope.objects.assign(static_cast<std::size_t>(plan.objectCount), nullptr);
    scope.pending.clear();
    scope.pending.reserve(static_cast<std::size_t>(plan.componentCount));
    scope.nested.clear();
    return scope;
  }

  SceneObject& Build(const ObjectPlan& plan, Node* parent, Scope& scope) {
    SceneObject* object = nullptr;
    if (plan.nested) {
      Scope& inner = NewScope(*plan.nested);
      const auto at = std::lower_bound(scope.nested.begin(), scope.nested.end(), plan.index,
                                       [](const auto& entry, int index) { return entry.first < index; });
      scope.nested.insert(at, {plan.index, &inner});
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

  // Sized for the whole spawn up front (the plan counts its scopes), so nested scopes never
  // move the others; only the first _scopesUsed belong to the current spawn.
  std::vector<Scope> _scopes;
  std::size_t _scopesUsed = 0;
  std::size_t _scopeLimit = 0;
  std::vector<SceneObject*> _roots;
};

// A spawner for one spawn, taken from those kept idle and handed back at the end. A spawn
// begun while another is under way (a component spawning as it reads its fields) takes a
// spawner of its own.
class SpawnerLease {
 public:
  SpawnerLease() {
    if (Idle().empty()) {
      _spawner = std::make_unique<PlanSpawner>();
    } else {
      _spawner = std::move(Idle().back());
      Idle().pop_back();
    }
  }
  ~SpawnerLease() { Idle().push_back(std::move(_spawner)); }
  SpawnerLease(const SpawnerLease&) = delete;
  SpawnerLease& operator=(const SpawnerLease&) = delete;

  PlanSpawner& operator*() const { return *_spawner; }
  PlanSpawner* operator->() const { return _spawner.get(); }

 private:
  static std::vector<std::unique_ptr<PlanSpawner>>& Idle() {
    static std::vector<std::unique_ptr<PlanSpawner>> idle;
    return idle;
  }

  std::unique_ptr<PlanSpawner> _spawner;
};

// Removes whatever a failed build left behind: every object created since the mark.
void DestroyCreatedSince(std::size_t mark) {
  SceneGraph& graph = Service<SceneGraph>::Get();
  for (std::size_t i = mark; i < graph.Objects().size(); ++i) graph.Destroy(*graph.Objects()[i]);
}

// Spawns the plan and wakes its roots; returns the first (null for a scene of no objects),
// and all of them through allRoots when asked (a scene's; a template has one root).
template <typename Place>
SceneObject* SpawnPlan(const TemplatePlan& plan, Place&& place, std::vector<SceneObject*>* allRoots = nullptr) {
  SceneGraph& graph = Service<SceneGraph>::Get();
  const std::size_t mark = graph.Count();
  SceneObject* first = nullptr;
  {
    SpawnerLease spawner;
    try {
      const std::vector<SceneObject*>& roots = spawner->Spawn(plan, nullptr);
      for (SceneObject* root : roots) place(*root);
      spawner->ReadFields();
      if (!roots.empty()) first = roots.front();
      if (allRoots) *allRoots = roots;
    } catch (...) {
      DestroyCreatedSince(mark);
      throw;
    }
  }
  if (allRoots) {
    for (SceneObject* root : *allRoots) graph.Awaken(*root);
  } else if (first) {
    graph.Awaken(*first);
  }
  return first;
}

}  // namespace

SceneObject& Templates::Instantiate(std::string_view path, Node* parent) {
  const auto plan = PlanCompiler::LoadPlan(path, 0);
  return *SpawnPlan(*plan, [parent](SceneObject& root) {
    if (parent) root.GetNode().SetParent(parent, false);
  });
}

SceneObject& Templates::Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Node* parent) {
  const auto plan = PlanCompiler::LoadPlan(path, 0);
  return *SpawnPlan(*plan, [&](SceneObject& root) {
    if (parent) root.GetNode().SetParent(parent, false);
    root.GetNode().SetPose(position, rotation);
  });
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

namespace {

// The name templates know a component type by; only an error asks, so the registry is searched.
std::string RegisteredName(const std::type_info& type) {
  for (const std::string& name : ComponentRegistry::Names()) {
    const std::unique_ptr<Component> probe = ComponentRegistry::Create(name);
    if (probe == nullptr) continue;
    const Component& made = *probe;  // typeid of a plain reference: clang warns of *probe's side effects
    if (typeid(made) == type) return name;
  }
  return "expected";
}

}  // namespace

void Templates::RefuseRoot(SceneObject& object, std::string_view path, const std::type_info& type) {
  World::Destroy(object);
  throw AssetError(fmt::format("{}: the template's root has no {} component",
                               Service<Resources>::Get().DisplayName(std::string(path) + ".json"),
                               RegisteredName(type)));
}

bool Templates::SceneExists(std::string_view sceneName) {
  return IsSceneName(sceneName) && Service<Resources>::Get().Exists("Scenes/" + std::string(sceneName) + ".json");
}

std::vector<SceneObject*> Templates::SpawnScene(std::string_view sceneName) {
  RequireSceneName(sceneName);
  const auto plan = PlanCompiler::LoadScenePlan(std::string(sceneName));
  std::vector<SceneObject*> roots;
  SpawnPlan(
      *plan, [](SceneObject&) {}, &roots);
  return roots;
}

}  // namespace Engine
