/*
 * Checks which match the adaptive scaler writes into a CanvasScaler for screens of various shapes.
 * The screen size is given to the test scene before the template is instantiated, because the
 * choice is made once, during creation. The parameterised test covers a scaler on the same object;
 * the plain one covers a scaler found by reference and a missing one.
 */
#include "kit/scaler/adaptive_canvas_scaler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/ui_test_support.h"

namespace Pavobox::UserInterfaces {
namespace {

struct AspectCase {
  const char* name;
  Vec2 screen;
  float match;
};
// GoogleTest finds this by argument lookup and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name; }

class AdaptiveCanvasScalerAspects : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AdaptiveCanvasScalerAspects, SetTheMatchOfTheCanvasScalerAtCreation) {
  const AspectCase& c = GetParam();
  Engine::Testing::UiTestScene scene(c.screen);
  // The starting match of 0.5 is neither possible result, so a scaler left untouched fails every
  // case.
  scene.env.assets.Write("Prefabs/Screen.json", R"({"name": "Screen", "components": [
      {"type": "Canvas"}, {"type": "CanvasScaler", "_matchWidthOrHeight": 0.5}, {"type": "AdaptiveCanvasScaler"}]})");
  Engine::SceneObject& screen = Engine::Templates::Instantiate("Prefabs/Screen");
  const Engine::CanvasScaler& scaler = *screen.GetComponent<Engine::CanvasScaler>();
  EXPECT_EQ(scaler.MatchWidthOrHeight(), c.match);
  // Once: a later change of the screen keeps the value.
  scene.pointer.SetScreenSize({c.screen.y, c.screen.x});
  scene.env.runtime.RunFrames(2);
  EXPECT_EQ(scaler.MatchWidthOrHeight(), c.match);
}

// The cases bracket the 0.56 limit: 1080 / 1920 is 0.5625 and fits the height, 560 / 1000 meets
// the limit and still does, 559 / 1000 falls below it. GoogleTest requires the names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, AdaptiveCanvasScalerAspects,
                         ::testing::Values(AspectCase{"Phone1080x1920FitsHeight", {1080, 1920}, 1.0f},
                                           AspectCase{"Tall1080x2340FitsWidth", {1080, 2340}, 0.0f},
                                           AspectCase{"Exactly056FitsHeight", {560, 1000}, 1.0f},
                                           AspectCase{"JustNarrowerFitsWidth", {559, 1000}, 0.0f},
                                           AspectCase{"LandscapeFitsHeight", {1920, 1080}, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdaptiveCanvasScalerTest, ASeparateScalerIsFoundByReferenceAndAMissingOneIsReported) {
  Engine::Testing::UiTestScene scene({1080, 2340});
  scene.env.assets.Write("Prefabs/Split.json", R"({"name": "Root", "components": [
      {"type": "AdaptiveCanvasScaler", "_canvasScaler": {"ref": "Canvas"}}],
      "children": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "_matchWidthOrHeight": 1}]}]})");
  Engine::SceneObject& root = Engine::Templates::Instantiate("Prefabs/Split");
  EXPECT_EQ(root.GetNode().Children()[0]->Owner().GetComponent<Engine::CanvasScaler>()->MatchWidthOrHeight(), 0.0f);

  // The capture has to exist before the component is added, since the warning is logged during
  // that call.
  Engine::LogCapture log;
  Engine::World::Create("Bare").AddComponent<AdaptiveCanvasScaler>();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "has no canvas scaler"), 1);
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
