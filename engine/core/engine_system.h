// A subsystem the game loop drives at fixed points of the frame (physics, audio, rendering,
// cameras). Systems are owned by the runtime and found by type.
#pragma once

namespace Engine {

class IEngineSystem {
 public:
  virtual ~IEngineSystem() = default;
  // After every FixedUpdate of one fixed step (physics steps and reports triggers here).
  virtual void FixedStep(float /*step*/) {}
  // After LateUpdate, before deferred destroys.
  virtual void LateFrame() {}
  // Last in the frame, after destroys and scene loads.
  virtual void Render() {}
  // Before the objects of the old scene are destroyed, and after the new one is spawned.
  virtual void BeforeSceneUnload() {}
  virtual void AfterSceneLoad() {}
  // After the new scene's components have started, in a frame that draws nothing: warm-ups
  // here see what the scene built at its start.
  virtual void AfterSceneStart() {}
};

}  // namespace Engine
