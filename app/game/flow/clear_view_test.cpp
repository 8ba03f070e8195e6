// The clear screen as the player sees it, headless over the shipped scene: the squad plays the
// stage's answer to the goal, the runners a case leaves out are thrown just before it, and the
// picture is judged through the real camera's view and projection on a portrait screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/flow/screen_box_testing.h"
#include "app/game/flow/ui_controller.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/stage/stage.h"
#include "app/game/track/run_way.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "app/shell/boot/bootstrap.h"
#include "app/shell/program/autoplay_bot.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/rect_node.h"
#include "kit/button/pavo_button.h"

namespace App::GameScene::Controllers::States {
namespace {

using Testing::ScreenBox;

constexpr float Portrait = 9.0f / 16.0f;
constexpr Vec2 ScreenPixels{1080.0f, 1920.0f};  // the scripted pointer's screen

ScreenBox OnScreen(const Engine::SceneObject& widget) {
  const Engine::UiRect r = widget.GetComponent<Engine::RectNode>()->ScreenRect();
  ScreenBox box;
  box.Min = r.Min / ScreenPixels;
  box.Max = r.Max / ScreenPixels;
  return box;
}

class ClearScreenTest : public ::testing::Test {
 protected:
  ClearScreenTest() {
    GlobalVar::Score = 0;
    App::Bootstrap::InitializeApplication();
    Engine::Store::SetInt(InGameTutorial::TutorialKey, 1);
  }
  ~ClearScreenTest() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
  }
  static GameSceneController& Controller() { return *Engine::World::FindFirst<GameSceneController>(); }
  static bool Clearing() { return dynamic_cast<ClearState*>(Controller().CurrentState()) != nullptr; }

  // Plays the stage with the autoplay bot up to the track's end, throws the runners of the
  // slots not in aliveSlots (bit i for slot i) and runs into the clear state.
  void PlayToTheGoal(int stage, int aliveSlots) {
    GlobalVar::StageNo = stage;
    Shell::AutoplayBot::Create({1, 0, stdout});
    env.runtime.LoadSceneNow(GameSceneController::SceneName);
    env.runtime.RunFrames(1);
    Entities::PlayerUnitDolly& dolly = *Context::Instance()->Dolly;
    const float length = Context::Instance()->Stage->RunWay().Length();
    for (int i = 0; i < 60 * 120 && dolly.CurrentDistance() < length; ++i) env.runtime.RunFrames(1);
    ASSERT_GE(dolly.CurrentDistance(), length) << "the squad did not reach the track's end";
    for (int slot = 0; slot < 3; ++slot) {
      Entities::PlayerUnit* unit = dolly.UnitInSlot(slot);
      ASSERT_TRUE(unit != nullptr && unit->IsAlive) << "the bot lost a runner";
      if ((aliveSlots & (1 << slot)) == 0) unit->ThrownAway();
    }
    for (int i = 0; i < 60 * 2 && !Clearing(); ++i) env.runtime.RunFrames(1);
    ASSERT_TRUE(Clearing());
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
};

struct FramingCase {
  const char* name;
  int stage;
  int aliveSlots;
};

class ClearFraming : public ClearScreenTest, public ::testing::WithParamInterface<FramingCase> {};

// Over the dance, from the end of the camera's blend: every runner left is whole on the screen,
// below the banner and above the buttons, and the group stands in the middle.
TEST_P(ClearFraming, TheRunnersLeftDanceWholeInTheMiddleBelowTheBanner) {
  const FramingCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(PlayToTheGoal(c.stage, c.aliveSlots));
  env.runtime.RunFrames(65);  // the 1 s blend to the clear camera is over; the screen is open
  const UiController& ui = Controller().Ui();
  const Engine::SceneObject& banner = c.aliveSlots == 7 ? ui.EffectPerfect() : ui.EffectGreat();
  ASSERT_TRUE(banner.ActiveInHierarchy());
  const Engine::Camera& camera = *Engine::World::FindFirst<Engine::Camera>();
  const Entities::PlayerUnitDolly& dolly = *Context::Instance()->Dolly;
  for (int frame = 0; frame < 150; ++frame) {
    env.runtime.RunFrames(1);
    const Engine::CameraView view = camera.View(Portrait);
    const ScreenBox bannerBox = OnScreen(banner);
    const ScreenBox next = OnScreen(ui.NextButton().Owner());
    const ScreenBox title = OnScreen(ui.TitleButton().Owner());
    ScreenBox group;
    for (int slot = 0; slot < 3; ++slot) {
      Entities::PlayerUnit* unit = dolly.UnitInSlot(slot);
      if (!unit->IsAlive) continue;
      const ScreenBox box = Testing::ProjectObject(view, unit->Owner());
      const std::string runner = "frame " + std::to_string(frame) + ", slot " + std::to_string(slot);
      EXPECT_TRUE(box.InsideScreen()) << runner << ": " << box.Min.x << "," << box.Min.y << " .. " << box.Max.x << ","
                                      << box.Max.y;
      EXPECT_LT(box.Max.y, bannerBox.Min.y) << runner << ": under the banner";
      EXPECT_GT(box.Min.y, next.Max.y) << runner << ": behind the Next button";
      EXPECT_GT(box.Min.y, title.Max.y) << runner << ": behind the Title button";
      group.Min = glm::min(group.Min, box.Min);
      group.Max = glm::max(group.Max, box.Max);
    }
    EXPECT_NEAR((group.Min.x + group.Max.x) * 0.5f, 0.5f, 0.03f) << "frame " << frame << ": off the middle";
  }
}

INSTANTIATE_TEST_SUITE_P(RunnersLeft, ClearFraming,
                         ::testing::Values(FramingCase{"AllThreeStage1", 1, 7}, FramingCase{"AllThreeStage2", 2, 7},
                                           FramingCase{"AllThreeStage3", 3, 7}, FramingCase{"AllThreeStage4", 4, 7},
                                           FramingCase{"AllThreeStage5", 5, 7}, FramingCase{"AllThreeStage6", 6, 7},
                                           FramingCase{"AllThreeStage7", 7, 7}, FramingCase{"RightPair", 1, 3},
                                           FramingCase{"LeftPair", 1, 6}, FramingCase{"OuterPair", 1, 5},
                                           FramingCase{"RightOnly", 1, 1}, FramingCase{"MiddleOnly", 1, 2},
                                           FramingCase{"LeftOnly", 2, 4}),
                         Engine::Testing::CaseName{});

// The renderer's lighting of a face, per vertex: sky-lit ambient, stronger from above, and
// the directional light without highlights.
Vec3 Lit(const Vec3& normal, const Engine::Light& light) {
  const Vec3 travel = light.GetNode().Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  const Rgba& ambient = Engine::RenderSystem::Settings().AmbientColor;
  const float diffuse = std::max(Math::Dot(normal, -travel), 0.0f);
  const Rgba& colour = light.Color();
  return Vec3(ambient.r, ambient.g, ambient.b) * (0.8f + 0.2f * normal.y) +
         Vec3(colour.r, colour.g, colour.b) * (light.Intensity() * diffuse);
}

class ClearLight : public ClearScreenTest, public ::testing::WithParamInterface<int> {};

// The platform keeps its detail in the stage's light, before and after the light's turn (its
// paving is white at most, so the lit material colour is its brightest); the runners on it
// face a light that falls on their front once it has turned.
TEST_P(ClearLight, ThePlatformIsNotBlownOutAndTheRunnersAreLitFromTheFront) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheGoal(GetParam(), 7));
  const Engine::Light& light = *Engine::World::FindFirst<Engine::Light>();
  const Engine::MeshRenderer* floor = nullptr;
  for (const Engine::MeshRenderer* r : Engine::World::FindAll<Engine::MeshRenderer>()) {
    const Engine::Node* parent = r->GetNode().Parent();
    if (r->Owner().Name() == "Floor" && parent != nullptr && parent->Owner().Name() == "GoalFloor") floor = r;
  }
  ASSERT_NE(floor, nullptr);
  const Rgba& paint = floor->SharedMaterial()->Color();
  for (int turned = 0; turned < 2; ++turned) {
    const Vec3 top = Lit(Vec3(0, 1, 0), light) * Vec3(paint.r, paint.g, paint.b);
    EXPECT_LT(std::max({top.x, top.y, top.z}), 0.96f)
        << (turned ? "after" : "before") << " the turn: " << top.x << ", " << top.y << ", " << top.z;
    if (!turned) env.runtime.RunFrames(65);  // the light's 1 s turn is over
  }
  const Vec3 front = Context::Instance()->Dolly->GetNode().Forward();
  const Vec3 travel = light.GetNode().Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  EXPECT_GT(Math::Dot(front, -travel), 0.4f) << "the light falls on the runners' backs or sides";
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ClearLight, ::testing::Range(1, 8), [](const ::testing::TestParamInfo<int>& info) {
  return "Stage" + std::to_string(info.param);
});

}  // namespace
}  // namespace App::GameScene::Controllers::States
