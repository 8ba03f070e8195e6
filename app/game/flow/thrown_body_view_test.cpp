// The thrown body as the player sees it: over the first throw of every stage, through the
// game camera's real view and projection, the body stays small on the screen and never comes
// between the camera and a runner.
#include <gtest/gtest.h>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/flow/screen_box_testing.h"
#include "app/game/squad/dead_player_unit.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "app/shell/boot/bootstrap.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Controllers::States {
namespace {

using Testing::ScreenBox;

// The width over height passed to the camera's view, 0.5625; the shares and overlaps below are
// measured for this shape of picture.
constexpr float Portrait = 9.0f / 16.0f;
constexpr Vec2 Middle{540, 700};

struct ThrowCase {
  const char* name;
  int stage;
  bool pressRight;  // Right at once after the tap, as a player who swipes too early
};

class ThrownBodyView : public ::testing::TestWithParam<ThrowCase> {
 protected:
  ThrownBodyView() {
    env.runtime.SetPointerSource(&pointer);
    // The stage is left to the test body, which takes it from the case; the destructor puts both
    // globals back for the next case.
    GlobalVar::Score = 0;
    App::Bootstrap::InitializeApplication();
    Engine::Store::SetInt(InGameTutorial::TutorialKey, 1);
  }
  ~ThrownBodyView() override {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  Engine::ScriptedPointer pointer;
};

TEST_P(ThrownBodyView, StaysSmallAndNeverCoversARunner) {
  const ThrowCase& c = GetParam();
  // Set ahead of the load so that the scene comes up with the case's stage.
  GlobalVar::StageNo = c.stage;
  env.runtime.LoadSceneNow(GameSceneController::SceneName);
  env.runtime.RunFrames(21);
  pointer.Press(Middle, 2);
  pointer.Release(Middle);
  env.runtime.RunFrames(4);
  if (c.pressRight) pointer.PressKeys(Engine::KeyBit(Engine::Key::Right));
  const Entities::PlayerUnitDolly& dolly = *Context::Instance()->Dolly;
  // Looks through the squad afresh at each call and returns the first runner that is no longer
  // alive, or null while all of them still run.
  const auto thrown = [&]() -> Entities::PlayerUnit* {
    for (const auto& ref : dolly.GetPlayerUnits()) {
      Entities::PlayerUnit* u = ref.Get();
      if (u && !u->IsAlive) return u;
    }
    return nullptr;
  };
  // Stops at the first throw, or after 3600 frames, in which case the assertion below reports that
  // nobody was thrown.
  for (int i = 0; i < 60 * 60 && thrown() == nullptr; ++i) env.runtime.RunFrames(1);
  Entities::PlayerUnit* runner = thrown();
  ASSERT_NE(runner, nullptr) << "no runner was thrown";
  Entities::DeadPlayerUnit* body = nullptr;
  for (Entities::DeadPlayerUnit* d : env.runtime.Graph().FindAll<Entities::DeadPlayerUnit>()) {
    // The body is matched to its runner by the material they share, compared by identity, so a
    // body drawn with another material is not picked up.
    if (d->Renderer().SharedMaterial() == runner->GetMaterial()) body = d;
  }
  ASSERT_NE(body, nullptr);
  const Engine::Camera& camera = *Engine::World::FindFirst<Engine::Camera>();
  float largest = 0.0f;
  int largestFrame = 0;
  for (int frame = 0; frame < 180; ++frame) {
    env.runtime.RunFrames(1);
    // The view is taken anew each frame, because the camera may move between frames and an old
    // view would put the boxes in the wrong place.
    const Engine::CameraView view = camera.View(Portrait);
    const ScreenBox box = Testing::ProjectObject(view, body->Owner());
    // Keeps the peak and its frame, so the size limit is checked once after the loop and the
    // message can say when the body was largest.
    if (box.ScreenShare() > largest) {
      largest = box.ScreenShare();
      largestFrame = frame;
    }
    // The running squad leaves the body behind and out of the picture within a second.
    if (frame >= 60 && dolly.IsRunning()) {
      // Asked only while the dolly runs: a squad that has stopped no longer moves away from the
      // body, which may then rightly stay in view.
      EXPECT_EQ(box.ScreenShare(), 0.0f) << "frame " << frame << ": the body is still in the picture";
    }
    for (const auto& ref : dolly.GetPlayerUnits()) {
      Entities::PlayerUnit* u = ref.Get();
      // Passes over the thrown runner itself and any other lost since, as only runners still in
      // play must stay visible.
      if (u == nullptr || !u->IsAlive) continue;
      const ScreenBox seen = Testing::ProjectObject(view, u->Owner());
      // Covering takes both an overlap on the screen and a body nearer to the camera; a body
      // beside a runner, or behind one, is allowed. Boxes also count their empty corners, so this
      // is stricter than real cover.
      const bool covers = box.Overlaps(seen) && box.Near < seen.Near;
      EXPECT_FALSE(covers) << "frame " << frame << ": the body covers the " << UnitColorExtension::Name(u->Color())
                           << " runner; body box " << box.Min.x << "," << box.Min.y << " .. " << box.Max.x << ","
                           << box.Max.y << " at " << box.Near << ", runner's " << seen.Min.x << "," << seen.Min.y
                           << " .. " << seen.Max.x << "," << seen.Max.y << " at " << seen.Near;
    }
  }
  // The largest share over all 180 frames has to stay below a tenth of the screen.
  EXPECT_LT(largest, 0.1f) << "at frame " << largestFrame;
}

// Each of the seven stages runs twice, once untouched and once with Right pressed early, since the
// press can change where the first throw happens and how the body flies.
INSTANTIATE_TEST_SUITE_P(FirstThrows, ThrownBodyView,
                         ::testing::Values(ThrowCase{"Stage1", 1, false}, ThrowCase{"Stage1Right", 1, true},
                                           ThrowCase{"Stage2", 2, false}, ThrowCase{"Stage2Right", 2, true},
                                           ThrowCase{"Stage3", 3, false}, ThrowCase{"Stage3Right", 3, true},
                                           ThrowCase{"Stage4", 4, false}, ThrowCase{"Stage4Right", 4, true},
                                           ThrowCase{"Stage5", 5, false}, ThrowCase{"Stage5Right", 5, true},
                                           ThrowCase{"Stage6", 6, false}, ThrowCase{"Stage6Right", 6, true},
                                           ThrowCase{"Stage7", 7, false}, ThrowCase{"Stage7Right", 7, true}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Controllers::States
