/*
 * Runs the engine's frame loop and keeps the pointer to the current runtime. RunFrame clamps the
 * delta, advances the clock and drives component hooks, routines, tweens and systems in a fixed
 * order. LoadScene only stores a name; SwapScene picks it up near the end of the frame, after the
 * deferred destroys. The World functions forward to the graph of whichever runtime is current, so
 * they throw when there is none.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/templates.h"

namespace Engine {
namespace {

Runtime* current = nullptr;

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : _options(std::move(options)),
      _previous(current),
      _assets(_options.assetsDir),
      _store(_options.dataDir ? KeyValueStore(*_options.dataDir) : KeyValueStore()) {
  current = this;
}

Runtime::~Runtime() {
  // Objects go first, while this runtime is still current and its systems exist, because their
  // OnDestroy hooks may reach both.
  _graph.DestroyAll();
  _systems.clear();
  current = _previous;
}

Runtime& Runtime::Current() {
  if (!current) throw std::logic_error("no engine runtime is running");
  return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

void Runtime::LoadScene(std::string name) { _pendingScene = std::move(name); }

void Runtime::LoadSceneNow(const std::string& name) {
  for (auto& s : _systems) s->BeforeSceneUnload();
  _graph.DestroySceneObjects();
  // The name is set before spawning, so an Awake in the new scene already reads it.
  _sceneName = name;
  Templates::SpawnScene(name);
  for (auto& s : _systems) s->AfterSceneLoad();
}

void Runtime::SwapScene() {
  if (!_pendingScene) return;
  const std::string name = std::move(*_pendingScene);
  // The request is cleared before loading, so a LoadScene made by a hook during the load stays
  // pending for the next frame.
  _pendingScene.reset();
  LoadSceneNow(name);
}

void Runtime::FixedSteps() {
  // A little slack so that exact 1/60 s frames give exactly five steps in six frames.
  constexpr double Slack = 1e-9;
  _time.fixedAccumulator += _time.deltaTime;
  // With a step of 0.02 s, two frames of 1/60 s gather 0.0333: one step runs and 0.0133 carries
  // over.
  while (_time.fixedAccumulator + Slack >= Time::FixedStep) {
    _time.fixedAccumulator -= Time::FixedStep;
    _time.inFixedStep = true;
    for (Component* c : _graph.ActiveComponents()) {
      if (c->_started && c->IsActiveAndEnabled() && !c->IsDestroying()) c->FixedUpdate();
    }
    for (auto& s : _systems) s->FixedStep(Time::FixedStep);
    _time.inFixedStep = false;
  }
}

void Runtime::RunFrame(double delta) {
  const double unscaled = std::clamp(delta, 0.0, static_cast<double>(Time::MaxFrameDelta));
  _time.unscaledDeltaTime = static_cast<float>(unscaled);
  _time.deltaTime = static_cast<float>(unscaled * _time.timeScale);
  _time.unscaledNow += unscaled;
  _time.now += unscaled * _time.timeScale;
  ++_time.frameCount;

  _pointer.BeginFrame(_pointerSource);
  FixedSteps();
  for (Component* c : _graph.ActiveComponents()) {
    if (!c->_started && c->IsActiveAndEnabled() && !c->IsDestroying()) {
      // Set before the call, so a component gets Start once, and the Update pass below includes it
      // in the same frame.
      c->_started = true;
      c->Start();
    }
  }
  for (Component* c : _graph.ActiveComponents()) {
    if (c->_started && c->IsActiveAndEnabled() && !c->IsDestroying()) c->Update();
  }
  _routines.ResumeReady();
  _tweens.Advance(_time.deltaTime);
  for (Component* c : _graph.ActiveComponents()) {
    if (c->_started && c->IsActiveAndEnabled() && !c->IsDestroying()) c->LateUpdate();
  }
  for (auto& s : _systems) s->LateFrame();
  _graph.FlushDestroyed();
  SwapScene();
  for (auto& s : _systems) s->Render();
}

void Runtime::Run(IFrameClock& clock, const std::function<bool()>& keepRunning) {
  while (keepRunning()) RunFrame(clock.NextDelta(_time.targetFrameRate));
}

void Runtime::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame(1.0 / 60.0);
}

SceneObject& World::Create(std::string name, Node* parent) {
  return Runtime::Current().Graph().Create(std::move(name), parent);
}
void World::Destroy(SceneObject& object) { Runtime::Current().Graph().Destroy(object); }
void World::Destroy(Component& component) { Runtime::Current().Graph().Destroy(component); }
void World::DontDestroyOnLoad(SceneObject& object) { Runtime::Current().Graph().MarkPersistent(object); }

}  // namespace Engine
