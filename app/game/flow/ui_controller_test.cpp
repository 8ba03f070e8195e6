/*
 * Runs the HUD of the GameScene template and checks the score count, the tutorial hand, the result
 * callbacks and the error for an unlinked field. The fixture spawns the scene, keeps only the HUD
 * root and finds its UiController; the tests then call that controller directly and run frames
 * where something has to move. GlobalVar::Score outlives each test, so the fixture zeroes it on
 * both sides. The last test uses no fixture, because its scene must fail to load.
 */
#include "app/game/flow/ui_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/values/global_var.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/rect_node.h"

namespace App::GameScene::Controllers {
namespace {

// The HUD of the game scene file, spawned alone.
class UiControllerTest : public ::testing::Test {
 protected:
  UiControllerTest() {
    GlobalVar::Score = 0;
    for (Engine::SceneObject* root : Engine::Templates::SpawnScene("GameScene")) {
      // The other roots go before the first frame runs, so their updates cannot disturb the HUD or
      // the score.
      if (root->Name() != "HUD") Engine::World::Destroy(*root);
    }
    ui = Engine::World::FindFirst<UiController>();
    env.runtime.RunFrames(1);
  }
  ~UiControllerTest() override { GlobalVar::Score = 0; }
  std::vector<int> CountUp(int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      env.runtime.RunFrames(1);
      // Reads the label's text rather than CurrentScore(), so the cases check what the player
      // sees; stoi throws if the text does not start with a number.
      shown.push_back(std::stoi(ui->ScoreLabel().GetText()));
    }
    return shown;
  }

  // Members are built before the constructor's body, so the runtime already exists when the body
  // spawns the scene.
  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  UiController* ui = nullptr;
};

// The score the display shows, the score it counts toward, and what it shows frame by frame.
struct CountUpCase {
  const char* name;
  int shown;
  int score;
  // One entry per frame, and its length sets how many frames run. A repeated last value checks
  // that the count stays at its goal.
  std::vector<int> frames;
};

class ScoreCountUp : public UiControllerTest, public testing::WithParamInterface<CountUpCase> {};

TEST_P(ScoreCountUp, TheDisplayClosesHalfTheGapAtLeastTenAFrameAndADropJumps) {
  ASSERT_NE(ui, nullptr);
  ui->SetScore(GetParam().shown);
  // No frame runs between setting the shown value and the goal, so the first Update sees the whole
  // gap.
  GlobalVar::Score = GetParam().score;
  EXPECT_EQ(CountUp(static_cast<int>(GetParam().frames.size())), GetParam().frames);
}

// From 0 to 100 the gaps are 100, 50, 25, 13 and 3. The steps are 50, 25 and 12, then the floor of
// 10 instead of 6, then a last step cut to 3. The carried score of 12300 takes the same steps, as
// only the gap matters.
INSTANTIATE_TEST_SUITE_P(
    UiController, ScoreCountUp,
    testing::Values(CountUpCase{"AGainOf100", 0, 100, {50, 75, 87, 97, 100, 100}},
                    CountUpCase{"AGainOf1000", 0, 1000, {500, 750, 875, 937, 968, 984, 994, 1000}},
                    CountUpCase{"AGainOf15StepsByTen", 0, 15, {10, 15}},
                    CountUpCase{"ASmallGainInOneFrame", 0, 5, {5, 5}}, CountUpCase{"ADropJumps", 500, 200, {200, 200}},
                    CountUpCase{"AGainFromACarriedScore", 12300, 12400, {12350, 12375, 12387, 12397, 12400}}),
    Engine::Testing::CaseName{});

TEST_F(UiControllerTest, TheHandStandsOverItsLane) {
  // No frames run in this test: position and visibility must change within the calls themselves.
  ui->ShowTutorial(1, TutorialHandIcon::Anim::Touch);
  EXPECT_EQ(ui->Hand().Position(), 0.0f);
  EXPECT_TRUE(ui->IsTutorialActive());
  ui->ShowTutorial(0, TutorialHandIcon::Anim::SwipeRight);
  EXPECT_EQ(ui->Hand().Position(), 700.0f);
  ui->ShowTutorial(2, TutorialHandIcon::Anim::SwipeLeft);
  EXPECT_EQ(ui->Hand().Position(), -700.0f);
  ui->HideTutorial();
  EXPECT_FALSE(ui->IsTutorialActive());
  EXPECT_EQ(TutorialHandIcon::AnimationIndexFromAnim(static_cast<TutorialHandIcon::Anim>(7)),
            TutorialHandIcon::AnimIndex::Idle);
}

// An object of the HUD by its path of names below the HUD.
Engine::SceneObject& Child(std::string_view path) {
  Engine::SceneObject* at = &Engine::World::FindFirst<UiController>()->Owner();
  // Each pass looks up the name before the first slash among the direct children, so "Hand/Body"
  // finds "Hand" and goes on with "Body". An empty path returns the HUD itself.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // Without a slash the name was the whole rest, and the path must become empty here: npos + 1
    // wraps to 0, which would leave it unshortened.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Engine::SceneObject* found = nullptr;
    for (Engine::Node* child : at->GetNode().Children()) {
      // The loop does not stop at a match, so among children of the same name the last one is
      // taken.
      if (child->Owner().Name() == name) found = &child->Owner();
    }
    if (found == nullptr) throw std::runtime_error("no HUD object " + std::string(name));
    at = found;
  }
  return *at;
}

struct HandCase {
  const char* name;
  int lane;
  TutorialHandIcon::Anim anim;
  const char* word;
  bool movedIn;  // the gesture would carry it past the edge
};

class HandInsideTheScreen : public UiControllerTest, public testing::WithParamInterface<HandCase> {};

// Over every frame of its gesture, the drawn hand and its word lie inside the screen.
TEST_P(HandInsideTheScreen, TheHandAndItsWordStayOnTheScreenThroughTheGesture) {
  const HandCase& c = GetParam();
  Engine::SceneObject& body = Child("Hand Lanes/Hand/Body");
  const Engine::RectNode& glyph = *Child("Hand Lanes/Hand/Body/Finger/Hand Glyph").GetComponent<Engine::RectNode>();
  const Engine::Text& word = *Child("Hand Lanes/Hand/Body/Word").GetComponent<Engine::Text>();
  const float width = Engine::Input::ScreenSize().x;
  for (int frame = 0; frame < 75; ++frame) {
    ui->ShowTutorial(c.lane, c.anim);  // as the tutorial does every frame it waits
    env.runtime.RunFrames(1);
    // Only the horizontal extent is checked, for the glyph and the word separately, since either
    // could cross the edge alone.
    for (const Engine::UiRect& r : {glyph.ScreenRect(), word.GetComponent<Engine::RectNode>()->ScreenRect()}) {
      EXPECT_GE(r.Min.x, 0.0f) << "frame " << frame;
      EXPECT_LE(r.Max.x, width) << "frame " << frame;
    }
  }
  EXPECT_EQ(word.GetText(), c.word);
  EXPECT_EQ(ui->Hand().Position(), (c.lane - 1) * -700.0f) << "the hand keeps its lane's place";
  // The correction that keeps the hand on screen shows in BodyShift, while Position must still be
  // the lane's: 700 for lane 0, -700 for lane 2.
  EXPECT_EQ(ui->Hand().BodyShift() != 0.0f, c.movedIn) << body.Name();
}

// The middle lane expects no shift for a touch or a swipe; both outer lanes expect one.
INSTANTIATE_TEST_SUITE_P(
    UiController, HandInsideTheScreen,
    testing::Values(HandCase{"MiddleLaneTouch", 1, TutorialHandIcon::Anim::Touch, "TAP", false},
                    HandCase{"RightLaneSwipeLeft", 0, TutorialHandIcon::Anim::SwipeLeft, "\u2190 SWIPE", true},
                    HandCase{"LeftLaneSwipeRight", 2, TutorialHandIcon::Anim::SwipeRight, "SWIPE \u2192", true},
                    HandCase{"MiddleLaneSwipeRight", 1, TutorialHandIcon::Anim::SwipeRight, "SWIPE \u2192", false}),
    Engine::Testing::CaseName{});

TEST_F(UiControllerTest, APulseSwellsTheHandOnceAndEnds) {
  ui->ShowTutorial(2, TutorialHandIcon::Anim::SwipeRight);
  Engine::Node& body = Child("Hand Lanes/Hand/Body").GetNode();
  ui->PulseTutorial();
  // Starts at the resting scale, so a hand that never swells fails the check below.
  float largest = 1.0f;
  for (int frame = 0; frame < 30; ++frame) {
    env.runtime.RunFrames(1);
    largest = std::max(largest, body.LocalScale().x);
  }
  EXPECT_GT(largest, 1.25f);
  EXPECT_FALSE(ui->Hand().IsPulsing());
  EXPECT_EQ(body.LocalScale(), Vec3(1.0f));
}

TEST_F(UiControllerTest, EachResultCallbackIsUsedOnceAndShowsTheRightEffect) {
  EXPECT_FALSE(ui->ClearScreen().ActiveSelf());
  int next = 0;
  ui->ShowClearScreen(false, [&] { ++next; });
  EXPECT_TRUE(ui->EffectGreat().ActiveSelf());
  EXPECT_FALSE(ui->EffectPerfect().ActiveSelf());
  ui->OnClickNextButton(ui->NextButton());
  // The first click emptied the slot, so this one must not count.
  ui->OnClickNextButton(ui->NextButton());
  EXPECT_EQ(next, 1);
  // Next and Title share the one use: after either, neither does anything.
  int title = 0;
  ui->ShowClearScreen(
      true, [&] { ++next; }, [&] { ++title; });
  // The handlers are called directly, so the test need not wait for the fade to let input through.
  // Title also drops the new Next callback, which is why next stays at 1.
  ui->OnClickTitle(ui->TitleButton());
  ui->OnClickNextButton(ui->NextButton());
  ui->OnClickTitle(ui->TitleButton());
  EXPECT_EQ(next, 1);
  EXPECT_EQ(title, 1);
  std::vector<bool> chosen;
  ui->ShowGameOverScreen([&](bool retry) { chosen.push_back(retry); });
  // Retry and Quit share one callback. Quit passes false and uses it up, so the Retry click after
  // it adds no second entry.
  ui->OnClickQuit(ui->QuitButton());
  ui->OnClickRetry(ui->RetryButton());
  EXPECT_EQ(chosen, (std::vector<bool>{false}));
}

TEST(UiControllerTemplate, AMissingHudElementNamesTheFileTheObjectAndTheField) {
  Engine::Testing::TestRuntime env;
  // The component has no fields at all, so the first link that ReadFields requires, _clearScreen,
  // is already missing.
  env.assets.Write("Scenes/Broken.json", R"({"objects": [{"name": "HUD", "components": [{"type": "UiController"}]}]})");
  try {
    Engine::Templates::SpawnScene("Broken");
    // Reached only if the broken scene loads. An exception of another type passes the catch below
    // and is reported by GoogleTest as a failure.
    FAIL() << "no error";
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    for (const char* part : {"Scenes/Broken.json", "object 'HUD'", "_clearScreen"}) {
      EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace App::GameScene::Controllers
