// The stage preview: builds the stage of GlobalVar.StageNo (stage 1 when none was chosen) and
// carries its camera target along the runway at a steady speed, looking along the track with
// the track's up, as the title scene's demo does; at the goal it starts over. Lets the track,
// obstacles, buildings, clouds, sky, fog and light be seen before the squad exists.
#pragma once

#include "app/game/track/irun_way.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace App::Shell {

class StageFlyover final : public Engine::Component {
 public:
  void ReadFields(Engine::FieldReader& reader) override;
  // Distance along the runway reached so far.
  float Distance() const { return _distance; }
  // Moves the camera target to a distance at once (benchmarks look at chosen views).
  void JumpTo(float distance);

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlaceTarget();

  Engine::Ref<Engine::SceneObject> _root;
  Engine::Ref<Engine::SceneObject> _cameraTarget;
  float _speed = 8.0f;
  const GameScene::Entities::IRunWay* _runWay = nullptr;
  Engine::Ref<Engine::Component> _stage;
  float _distance = 0.0f;
};

}  // namespace App::Shell
