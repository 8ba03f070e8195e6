// The squad preview: builds the stage of GlobalVar.StageNo (stage 1 when none was chosen),
// sets the squad on it as the game scene does, and lets it run with the tracking camera and
// no player input, so that runners of another colour than an obstacle's are thrown away. At
// the goal the squad stops, the view swings to the clear camera and the runners dance.
// Lets the motion, banking, lane offsets, cameras and runners be judged on screen.
#pragma once

#include "app/game/squad/player_unit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace App::GameScene::Entities {
class PlayerUnitDolly;
class Stage;
}  // namespace App::GameScene::Entities

namespace App::Shell {

class SquadPreview final : public Engine::Component {
 public:
  static constexpr float TopSpeed = 20.0f;

  // The run is over: the goal was reached or no runner is left.
  bool Finished() const { return _finished; }
  bool ReachedGoal() const;
  int RunnersAlive() const;
  float Distance() const;
  float TrackLength() const;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Ref<Engine::SceneObject> _root;
  Engine::Ref<GameScene::Entities::Stage> _stage;
  Engine::Ref<GameScene::Entities::PlayerUnitDolly> _dolly;
  GameScene::Entities::PlayerUnits _units;
  bool _finished = false;
};

}  // namespace App::Shell
