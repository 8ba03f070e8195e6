// Test support for the game scene's additions: the shipped "GameScene" headless over the
// game's assets, with the application's start-up, a scripted pointer on a 1080 x 1920 screen,
// the tutorial done and an in-memory store. Used only by *_test.cpp files.
#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/obstacle.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "app/shell/boot/bootstrap.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/canvas_layout.h"
#include "kit/numbers/number_culture.h"

namespace App::GameScene::Testing {

class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr Vec2 Middle{540, 700};

  GameSceneTest() {
    env.runtime.SetPointerSource(&pointer);
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
    App::Bootstrap::InitializeApplication();
    Engine::Store::SetInt(Controllers::InGameTutorial::TutorialKey, 1);
    Pavobox::UserInterfaces::NumberCulture::SetCurrent(Pavobox::UserInterfaces::NumberCulture::Invariant());
  }
  ~GameSceneTest() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
  }

  void Load() {
    env.runtime.LoadSceneNow(Controllers::GameSceneController::SceneName);
    env.runtime.RunFrames(1);
  }
  Controllers::GameSceneController& Controller() {
    return *Engine::World::FindFirst<Controllers::GameSceneController>();
  }
  Entities::PlayerUnitDolly& Dolly() { return *Context::Instance()->Dolly; }
  template <typename State>
  bool Is() {
    return dynamic_cast<State*>(Controller().CurrentState()) != nullptr;
  }
  void TapAt(Vec2 at) {
    pointer.Press(at, 2);
    pointer.Release(at);
    env.runtime.RunFrames(3);
  }
  // The screen point at the centre of an interface object's rectangle.
  static Vec2 CentreOf(const Engine::SceneObject& object) {
    const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(object);
    return placement.ToScreen.Apply(placement.Rect.Center());
  }
  // A finger's tap on an interface object, then a frame to settle.
  void Tap(const Engine::SceneObject& object) { TapAt(CentreOf(object)); }
  // Keys going down in the next frame, then a few frames for the tap a shortcut makes.
  void PressKeys(std::uint32_t keys, int frames = 4) {
    pointer.PressKeys(keys);
    env.runtime.RunFrames(frames);
  }
  // Loads the scene, waits for the fade-in and starts play.
  void StartPlay() {
    Load();
    env.runtime.RunFrames(20);
    TapAt(Middle);
    env.runtime.RunFrames(1);
    ASSERT_TRUE(Is<Controllers::States::GameState>());
  }
  // Takes every obstacle off the track, so that the squad runs whole to the goal.
  static void ClearTheRoad() {
    for (Entities::Obstacle* obstacle : Engine::World::FindAll<Entities::Obstacle>()) {
      Engine::World::Destroy(obstacle->Owner());
    }
  }
  // Runs until the predicate holds, at most the frames given; whether it held.
  template <typename Predicate>
  bool RunUntil(Predicate done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) env.runtime.RunFrames(1);
    return done();
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  Engine::ScriptedPointer pointer;
};

}  // namespace App::GameScene::Testing
