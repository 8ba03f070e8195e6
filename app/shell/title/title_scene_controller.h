// The title scene: builds stage 3 and flies the camera target along its runway in an endless
// demo (fading out at the end of the track, back to the start under cover, fading in again);
// a tap on the tap area starts a new game and fades out to "GameScene". The title music
// plays from the start and fades with the screen when the game starts.
//
// Template fields of "TitleSceneController": "_root", "_cameraTarget", "_uiController"
// (required refs), "_speed" [8] (units per second, above 0).
#pragma once

#include "app/game/track/irun_way.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/pointer_event.h"

namespace App::TitleScene::Controllers {

class TitleSceneUiController;

class TitleSceneController final : public Engine::Component {
 public:
  static constexpr int DemoStageNo = 3;
  static constexpr const char* NextScene = "GameScene";
  static constexpr const char* Music = "title_loop";

  Engine::Routine MoveCamera();
  void StartGame(const Engine::PointerEventData& data);
  Engine::Routine GotoNextScene();

  bool IsDemoRunning() const { return _demoRoutine.IsRunning(); }
  const GameScene::Entities::IRunWay* RunWay() const { return _runWay; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  Engine::Routine Sequence();
  void PlaceTarget(float distance);

  Engine::Ref<Engine::SceneObject> _root;
  Engine::Ref<Engine::SceneObject> _cameraTarget;
  Engine::Ref<TitleSceneUiController> _uiController;
  float _speed = 8.0f;
  const GameScene::Entities::IRunWay* _runWay = nullptr;
  Engine::RoutineHandle _demoRoutine;
  bool _started = false;
};

}  // namespace App::TitleScene::Controllers
