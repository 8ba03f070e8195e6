// The game scene on the screens it meets, from a tall phone to a landscape window: the
// camera keeps the three runners in view, the HUD fits the screen through its canvas scaler,
// and the tutorial's hand still stands over each runner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/flow/ui_controller.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "app/shell/boot/bootstrap.h"
#include "engine/core/scene_graph.h"
#include "engine/core/world.h"
#include "engine/platform/screen_layout.h"
#include "engine/render/camera.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/canvas_scaler.h"

namespace App::GameScene::Controllers {
namespace {

struct Shape {
  const char* name;
  Engine::PixelSize window;
  float match;  // the HUD's canvas scaler: 0 fits the width, 1 the height
};

// A runner's extent around its node (at its feet), in world units.
constexpr float RunnerHalfWidth = 0.45f;
constexpr float RunnerHeight = 1.6f;

// The game scene on a window of one shape, run through its fade-in, with stage 1's
// tutorial showing.
class SceneOnScreen {
 public:
  explicit SceneOnScreen(Engine::PixelSize window) : _screen(ScreenOf(window)), _pointer(_screen) {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
    App::Bootstrap::InitializeApplication();
    Engine::Store::SetInt(InGameTutorial::TutorialKey, 1);
    _env.runtime.SetPointerSource(&_pointer);
    _env.runtime.LoadSceneNow(GameSceneController::SceneName);
    _env.runtime.RunFrames(30);
  }
  ~SceneOnScreen() {
    GlobalVar::StageNo = 0;
    GlobalVar::Score = 0;
  }

  // The screen the window's picture gives, as the game sees it.
  Vec2 Screen() const { return _screen; }
  // A world point in screen pixels from the bottom-left, through the scene's camera as a
  // picture of this shape draws it.
  Vec2 OnScreen(const Vec3& world) {
    const Engine::Camera* camera = _env.runtime.Graph().FirstLive<Engine::Camera>();
    const glm::vec4 clip = camera->View(_screen.x / _screen.y).ViewProjection() * glm::vec4(world, 1.0f);
    return (Vec2(clip.x, clip.y) / clip.w + Vec2(1.0f)) * 0.5f * _screen;
  }
  Vec3 Feet(int slot) const { return Context::Instance()->Dolly->UnitInSlot(slot)->GetNode().Position(); }
  // The centre of the tutorial's hand shown over a slot, in screen pixels.
  Vec2 Hand(int slot) {
    Ui().ShowTutorial(slot, TutorialHandIcon::Anim::Touch);
    const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(Ui().Hand().Owner());
    return placement.ToScreen.Apply(placement.Rect.Center());
  }
  // Where the hand stands against the runner of its slot: x in runner spacings from the
  // runner, y as the share of the runner's height from its feet.
  Vec2 HandOverRunner(int slot) {
    const Vec2 hand = Hand(slot);
    const Vec2 feet = OnScreen(Feet(slot));
    const Vec2 head = OnScreen(Feet(slot) + Vec3(0, RunnerHeight, 0));
    const float spacing = OnScreen(Feet(0)).x - OnScreen(Feet(1)).x;
    return {(hand.x - feet.x) / spacing, (hand.y - feet.y) / (head.y - feet.y)};
  }
  UiController& Ui() { return Engine::World::FindFirst<GameSceneController>()->Ui(); }
  static Engine::SceneObject* Child(Engine::SceneObject& parent, const std::string& name) {
    for (Engine::Node* child : parent.GetNode().Children()) {
      if (child->Owner().Name() == name) return &child->Owner();
    }
    return nullptr;
  }

 private:
  static Vec2 ScreenOf(Engine::PixelSize window) {
    const Engine::Viewport picture = Engine::ScreenLayout::PictureIn(window);
    return {static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
  }

  Vec2 _screen;
  Engine::ScriptedPointer _pointer;
  Engine::Testing::TestRuntime _env{SQUADRUN_ASSETS};
};

class ScreenShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapeTest, TheThreeRunnersStandInView) {
  SceneOnScreen scene(GetParam().window);
  const Vec2 screen = scene.Screen();
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    const Vec3 feet = scene.Feet(slot);
    const Vec3 corners[] = {feet - Vec3(RunnerHalfWidth, 0, 0), feet + Vec3(RunnerHalfWidth, 0, 0),
                            feet + Vec3(-RunnerHalfWidth, RunnerHeight, 0),
                            feet + Vec3(RunnerHalfWidth, RunnerHeight, 0)};
    for (const Vec3& corner : corners) {
      const Vec2 at = scene.OnScreen(corner);
      // A margin of 5 % of the width at the sides keeps each runner whole and clear of the edge.
      EXPECT_GT(at.x, 0.05f * screen.x);
      EXPECT_LT(at.x, 0.95f * screen.x);
      EXPECT_GT(at.y, 0.0f);
      EXPECT_LT(at.y, screen.y);
    }
  }
}

TEST_P(ScreenShapeTest, TheHudFitsTheScreenThroughItsCanvasScaler) {
  SceneOnScreen scene(GetParam().window);
  Engine::SceneObject& hud = scene.Ui().Owner();
  EXPECT_EQ(hud.GetComponent<Engine::CanvasScaler>()->MatchWidthOrHeight(), GetParam().match)
      << "the canvas scaler chose its match from another screen than the window's";
  const Vec2 screen = scene.Screen();
  for (const char* path : {"Score Back", "Stage"}) {
    SCOPED_TRACE(path);
    const Engine::SceneObject* piece = SceneOnScreen::Child(hud, path);
    ASSERT_NE(piece, nullptr);
    const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(*piece);
    const Engine::UiRect box = placement.ToScreen.Bounds(placement.Rect);
    EXPECT_GE(box.Min.x, 0.0f);
    EXPECT_LE(box.Max.x, screen.x);
    EXPECT_GE(box.Min.y, 0.0f);
    EXPECT_LE(box.Max.y, screen.y);
  }
  // The clear screen's ribbons run from edge to edge.
  Engine::SceneObject* clear = SceneOnScreen::Child(hud, "Clear Screen");
  ASSERT_NE(clear, nullptr);
  for (const char* name : {"Perfect", "Great"}) {
    SCOPED_TRACE(name);
    const Engine::SceneObject* ribbon =
        SceneOnScreen::Child(*SceneOnScreen::Child(*clear, name), std::string(name) + " Ribbon");
    ASSERT_NE(ribbon, nullptr);
    const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(*ribbon);
    const Engine::UiRect box = placement.ToScreen.Bounds(placement.Rect);
    EXPECT_NEAR(box.Min.x, 0.0f, 0.01f);
    EXPECT_NEAR(box.Max.x, screen.x, 0.01f);
  }
}

// The hand stands against the runners on every shape as it does on the 9:16 picture the
// scene is composed for.
TEST_P(ScreenShapeTest, TheTutorialHandStandsOverEachRunnerAsAtNineBySixteen) {
  Vec2 reference[3];
  {
    SceneOnScreen scene({720, 1280});
    for (int slot = 0; slot < 3; ++slot) reference[slot] = scene.HandOverRunner(slot);
  }
  SceneOnScreen scene(GetParam().window);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    const Vec2 here = scene.HandOverRunner(slot);
    EXPECT_NEAR(here.x, reference[slot].x, 0.02f) << "x in runner spacings";
    EXPECT_NEAR(here.y, reference[slot].y, 0.05f) << "y in runner heights";
    // Over its own lane: nearer its runner than any neighbour.
    EXPECT_LT(std::abs(here.x), 0.5f);
    EXPECT_GT(here.y, 0.0f);
    EXPECT_LT(here.y, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(GameScene, ScreenShapeTest,
                         ::testing::Values(Shape{"Phone390x844", {390, 844}, 0.0f},
                                           Shape{"Phone412x915", {412, 915}, 0.0f},
                                           Shape{"Tablet768x1024", {768, 1024}, 1.0f},
                                           Shape{"Reference720x1280", {720, 1280}, 1.0f},
                                           Shape{"Landscape1920x1080", {1920, 1080}, 1.0f}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Controllers
