#include "engine/runtime/runtime.h"

#include <algorithm>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/audio_system.h"
#include "engine/core/frame_events.h"
#include "engine/core/templates.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_render_pass.h"
#include "engine/ui/ui_system.h"

namespace Engine {

#ifdef __EMSCRIPTEN__
namespace {

// Where a frame's update ends and its drawing (gathering, planning, the GL calls) begins, for
// a page that times the two apart (web/measure.mjs); a page without the hook pays one call.
EM_JS(void, NotifyDrawStart, (), {
  if (Module.onDrawStart) Module.onDrawStart();
});

}  // namespace
#endif

Runtime::Runtime(RuntimeOptions options)
    : _options(std::move(options)),
      _assets(_options.assetsDir),
      _store(_options.dataDir ? KeyValueStore(*_options.dataDir) : KeyValueStore()) {
  Bind(*this);
  Bind(_time);
  Bind(_focus);
  Bind(_pointer);
  Bind(_assets);
  Bind(_store);
  Bind(_sceneRequest);
  Bind(_routines);
  Bind(_tweens);
  Bind(_graph);
  // The one place systems are made; this order is the order of their calls in every frame.
  if (_options.physics) AddSystem(std::make_unique<PhysicsWorld>());
  auto ui = std::make_unique<UiSystem>();
  auto render = std::make_unique<RenderSystem>(_graph);
  render->SetPlanning(_options.planFrames || !_options.headless);
  render->AddUiPass(ui->Pass());
  AddSystem(std::move(ui));
  AddSystem(std::move(render));
  AddSystem(std::make_unique<AudioSystem>(_time, _options.headless, _options.audioDeviceLater));
}

Runtime::~Runtime() {
  _graph.DestroyAll();
  // In reverse order of creation, each unbound before it goes.
  while (!_systems.empty()) _systems.pop_back();
}

Runtime& Runtime::Current() { return Service<Runtime>::Get(); }

void Runtime::SetFocused(bool focused) {
  if (focused == _focus.focused) return;
  _focus.focused = focused;
  if (!focused) ++_focus.losses;
}

void Runtime::LoadScene(std::string name) { _sceneRequest.Pending = std::move(name); }

void Runtime::LoadSceneNow(const std::string& name) {
  SpawnScene(name);
  StartScene();
}

void Runtime::SpawnScene(const std::string& name) {
  Templates::RequireSceneName(name);  // before the current scene goes
  for (auto& slot : _systems) slot.System->BeforeSceneUnload();
  _graph.DestroySceneObjects();
  _sceneName = name;
  ++_sceneLoads;
  FrameEvents::Note(FrameEvent::SceneLoad);
  Templates::SpawnScene(name);
  for (auto& slot : _systems) slot.System->AfterSceneLoad();
}

void Runtime::StartScene() {
  // What the scene builds at its start (a stage under the game scene's root) starts too, a
  // few generations deep; a Start that keeps spawning new starters goes on in later frames.
  constexpr int Generations = 4;
  for (int i = 0; i < Generations && _graph.Hooks().Starting() > 0; ++i) _graph.Hooks().RunStarts();
  for (auto& slot : _systems) slot.System->AfterSceneStart();
  FrameEvents::Note(FrameEvent::SceneStart);
}

bool Runtime::SwapScene() {
  if (!_sceneRequest.Pending) return false;
  const std::string name = std::move(*_sceneRequest.Pending);
  _sceneRequest.Pending.reset();
  SpawnScene(name);
  _sceneStartPending = true;
  return true;
}

void Runtime::FixedSteps() {
  // A little slack so that exact 1/60 s frames give exactly five steps in six frames.
  constexpr double Slack = 1e-9;
  _time.fixedAccumulator += _time.deltaTime;
  while (_time.fixedAccumulator + Slack >= Time::FixedStep) {
    _time.fixedAccumulator -= Time::FixedStep;
    _time.inFixedStep = true;
    _graph.Hooks().RunFixedUpdates();
    for (auto& slot : _systems) slot.System->FixedStep(Time::FixedStep);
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
  const bool startsScene = std::exchange(_sceneStartPending, false);
  if (startsScene) {
    StartScene();
  } else {
    _graph.Hooks().RunStarts();
  }
  _graph.Hooks().RunUpdates();
  _routines.ResumeReady();
  _tweens.Advance(_time.deltaTime);
  _graph.Hooks().RunLateUpdates();
  for (auto& slot : _systems) slot.System->LateFrame();
  const std::size_t objects = _graph.Count();
  _graph.FlushDestroyed();
  if (_graph.Count() < objects)
    FrameEvents::Note(FrameEvent::Destroy, static_cast<std::uint32_t>(objects - _graph.Count()));
  // A load, the new scene's start (what its Starts build, the uploads and glyphs) and its
  // first draw would not fit in one frame: the frame that loads and the next one, which
  // starts the scene, draw nothing, and the screen keeps the picture before them, which the
  // fader covers while a scene loads.
  _frameDrawn = !SwapScene() && !startsScene;
  if (_frameDrawn) {
#ifdef __EMSCRIPTEN__
    NotifyDrawStart();
#endif
    for (auto& slot : _systems) slot.System->Render();
  }
}

void Runtime::Run(IFrameClock& clock, const std::function<bool()>& keepRunning) {
  while (keepRunning()) RunFrame(clock.NextDelta(_time.targetFrameRate));
}

void Runtime::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame(1.0 / 60.0);
}

}  // namespace Engine
