// The engine instance: owns the scene graph, the clock, the pointer, step routines, tweens,
// resources, the persistent store and the subsystems, and runs the game loop. One runtime is
// current at a time; the static façades (Time, Input, Store, World) read the current one.
//
// Frame order: poll input; zero or more fixed steps (every FixedUpdate, then each system's
// FixedStep: physics and its trigger callbacks); Start of new components; Update; step
// routines resume; tweens advance; LateUpdate; systems' LateFrame; deferred destroys and a
// pending scene load; Render.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/resources.h"
#include "engine/core/scene_graph.h"
#include "engine/core/time.h"
#include "engine/input/pointer_input.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/store/key_value_store.h"
#include "engine/tween/tween.h"

namespace Engine {

struct RuntimeOptions {
  std::filesystem::path assetsDir;
  // Empty keeps the store in memory only.
  std::optional<std::filesystem::path> dataDir;
  bool headless = true;
  // False for tools that only read a scene's layout (the course printer): colliders and rigid
  // bodies then join no physics world, and none is made.
  bool physics = true;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  const RuntimeOptions& Options() const { return _options; }
  SceneGraph& Graph() { return _graph; }
  TimeState& Clock() { return _time; }
  PointerInput& Pointer() { return _pointer; }
  RoutineScheduler& Routines() { return _routines; }
  TweenSystem& Tweens() { return _tweens; }
  Resources& Assets() { return _assets; }
  KeyValueStore& Prefs() { return _store; }

  void SetPointerSource(IPointerSource* source) { _pointerSource = source; }
  IPointerSource* PointerSource() const { return _pointerSource; }

  template <typename T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& added = *system;
    _systems.push_back(std::move(system));
    return added;
  }
  template <typename T>
  T* GetSystem() const {
    for (const auto& s : _systems) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // Loads the scene at the end of the current frame.
  void LoadScene(std::string name);
  // Replaces the scene now (start-up and tests).
  void LoadSceneNow(const std::string& name);
  const std::string& SceneName() const { return _sceneName; }

  // Runs one frame of the given length in seconds.
  void RunFrame(double delta);
  // Runs frames from the clock until the predicate says stop (checked before each frame).
  void Run(IFrameClock& clock, const std::function<bool()>& keepRunning);
  // Exactly n frames of 1/60 s (tests).
  void RunFrames(int n);

 private:
  void FixedSteps();
  void SwapScene();

  RuntimeOptions _options;
  Runtime* _previous;
  TimeState _time;
  PointerInput _pointer;
  IPointerSource* _pointerSource = nullptr;
  Resources _assets;
  KeyValueStore _store;
  // Declared after the services the objects' hooks use, so it is destroyed first.
  std::vector<std::unique_ptr<IEngineSystem>> _systems;
  RoutineScheduler _routines;
  TweenSystem _tweens;
  SceneGraph _graph;
  std::optional<std::string> _pendingScene;
  std::string _sceneName;
};

// Object-level services for game code.
class World {
 public:
  static SceneObject& Create(std::string name, Node* parent = nullptr);
  static void Destroy(SceneObject& object);
  static void Destroy(Component& component);
  static void DontDestroyOnLoad(SceneObject& object);
  template <typename T>
  static T* FindFirst() {
    return Runtime::Current().Graph().FindFirst<T>();
  }
  template <typename T>
  static std::vector<T*> FindAll() {
    return Runtime::Current().Graph().FindAll<T>();
  }
  static void LoadScene(std::string name) { Runtime::Current().LoadScene(std::move(name)); }
};

}  // namespace Engine
