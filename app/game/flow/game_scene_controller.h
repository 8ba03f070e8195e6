// Game scene flow: the controller of the game scene. At the scene's first frame it builds
// the runners, the stage of GlobalVar::StageNo under its root and the dolly that carries
// them, registers them in Context and queues the prepare state; from then on it runs the
// state machine once per frame (prepare, play, clear, game over) and gives the states the
// HUD through a few forwarding operations. Depends on the stage, the squad, the progress
// values, the kit's fader and button, and the engine.
//
// Template fields of "GameSceneController" (required, {"ref": ...}): "_uiController" (the
// UiController of the HUD), "_root" (the object the stage is spawned under).
#pragma once

#include <functional>

#include "app/game/flow/state_machine.h"
#include "app/game/flow/tutorial_hand_icon.h"
#include "app/game/flow/ui_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace App::GameScene::Controllers {

class GameSceneController final : public Engine::Component, public States::StateMachine {
 public:
  static constexpr const char* SceneName = "GameScene";
  static constexpr float TopSpeed = 20.0f;

  void ShowClearUI(bool perfect, std::function<void()> onNextCallback, std::function<void()> onTitle = nullptr);
  void ShowGameOverUI(std::function<void(bool)> onNextCallback);
  bool IsTutorialActive() const { return _uiController->IsTutorialActive(); }
  void ShowTutorial(int position, TutorialHandIcon::Anim anim);
  void HideTutorial();
  void PulseTutorial();

  UiController& Ui() const { return *_uiController; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;
  void Update() override { Tick(); }

 private:
  void SetUpScene();

  Engine::Ref<UiController> _uiController;
  Engine::Ref<Engine::SceneObject> _root;
};

}  // namespace App::GameScene::Controllers
