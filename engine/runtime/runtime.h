// The composition root: the engine instance that owns the scene graph, the clock, the pointer,
// step routines, tweens, resources, the persistent store and the systems, binds each as the
// running service (the static façades Time, Input, Store, World and every system's Current()
// find them there), and runs the game loop. The modules it composes never include it.
//
// Systems, created once in this order, which is also the order of their calls each frame:
// physics (unless the options leave it out), UI, render, audio.
//
// Frame order: poll input; zero or more fixed steps (every FixedUpdate, then each system's
// FixedStep: physics and its trigger callbacks); Start of new components; Update; step
// routines resume; tweens advance; LateUpdate; systems' LateFrame; deferred destroys and a
// pending scene load; Render, unless the frame loaded a scene or started it (a scene loaded
// in a frame starts in the next, before Update).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine_system.h"
#include "engine/core/resources.h"
#include "engine/core/scene_graph.h"
#include "engine/core/scene_request.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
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
  // Headless: whether each frame is still planned for the null renderer (draw list, frame
  // statistics). Runs that nobody watches and that read no statistics (the autoplay, the play
  // benchmark) leave it out.
  bool planFrames = true;
  // False for tools that only read a scene's layout (the course printer): colliders and rigid
  // bodies then join no physics world, and none is made.
  bool physics = true;
  // Windowed: the audio device opens at the back end's first use or when the host asks
  // (AudioSystem::OpenDevice), not at once: a browser makes its audio context slowly, and the
  // first frame need not wait for it.
  bool audioDeviceLater = false;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The running runtime (the innermost, when one runs inside another).
  static Runtime& Current();

  const RuntimeOptions& Options() const { return _options; }
  SceneGraph& Graph() { return _graph; }
  TimeState& Clock() { return _time; }
  const FocusState& Focus() const { return _focus; }
  // The host's word that the player left (a window without focus, a hidden tab) or came back.
  void SetFocused(bool focused);
  PointerInput& Pointer() { return _pointer; }
  RoutineScheduler& Routines() { return _routines; }
  TweenSystem& Tweens() { return _tweens; }
  Resources& Assets() { return _assets; }
  KeyValueStore& Prefs() { return _store; }

  // The pointer's screen size follows the source from now on, not only from the next frame.
  void SetPointerSource(IPointerSource* source) {
    _pointerSource = source;
    if (source) _pointer.TakeScreenSize(*source);
  }
  IPointerSource* PointerSource() const { return _pointerSource; }

  // Loads the scene at the end of the current frame.
  void LoadScene(std::string name);
  // Replaces the scene now (start-up and tests).
  void LoadSceneNow(const std::string& name);
  const std::string& SceneName() const { return _sceneName; }
  // Scenes loaded so far, reloads of the same scene included.
  std::uint64_t SceneLoads() const { return _sceneLoads; }
  // False when the last frame loaded a scene or started the scene the frame before loaded: it
  // drew nothing, and a window shows the picture before it once more.
  bool FrameDrawn() const { return _frameDrawn; }

  // Runs one frame of the given length in seconds.
  void RunFrame(double delta);
  // Runs frames from the clock until the predicate says stop (checked before each frame).
  void Run(IFrameClock& clock, const std::function<bool()>& keepRunning);
  // Exactly n frames of 1/60 s (tests).
  void RunFrames(int n);

 private:
  template <typename T>
  void Bind(T& service) {
    _bindings.push_back(std::make_unique<typename Service<T>::Binding>(service));
  }
  // Adds a system and binds it for its Current(); systems run in the order they are added.
  template <typename T>
  void AddSystem(std::unique_ptr<T> system) {
    auto binding = std::make_unique<typename Service<T>::Binding>(*system);
    _systems.push_back({std::move(system), std::move(binding)});
  }
  void FixedSteps();
  // Loads the requested scene, if any; true when it did.
  bool SwapScene();
  // Replaces the scene's objects with the named scene's, unstarted.
  void SpawnScene(const std::string& name);
  // Starts the new scene's components and warms up what they built, in a frame that draws
  // nothing, so the first frame drawn shows the scene as its start built it, its uploads and
  // glyphs already done.
  void StartScene();

  struct SystemSlot {
    std::unique_ptr<IEngineSystem> System;
    std::unique_ptr<ServiceBinding> Binding;  // declared last: released before the system goes
  };

  RuntimeOptions _options;
  TimeState _time;
  FocusState _focus;
  PointerInput _pointer;
  IPointerSource* _pointerSource = nullptr;
  Resources _assets;
  KeyValueStore _store;
  SceneRequest _sceneRequest;
  bool _sceneStartPending = false;  // a scene loaded in the last frame starts in this one
  // Declared after the services the objects' hooks use, so it is destroyed first.
  std::vector<SystemSlot> _systems;
  RoutineScheduler _routines;
  TweenSystem _tweens;
  SceneGraph _graph;
  std::string _sceneName;
  std::uint64_t _sceneLoads = 0;
  bool _frameDrawn = false;
  // Released before the services they point at.
  std::vector<std::unique_ptr<ServiceBinding>> _bindings;
};

}  // namespace Engine
