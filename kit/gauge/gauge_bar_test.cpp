/*
 * Spawns a gauge from a JSON template, as a scene would, sets ratios on it and checks after whole
 * frames what its two bar images show. The fixture holds a UI scene with its own asset folder,
 * into which the sprites and the template are written before anything is instantiated. Spawn must
 * come first in a test, since it fills the bar pointers that the checks read. Setters take effect
 * on screen only when a frame runs, so the number of frames between a set and a check is part of
 * what is tested.
 */
#include "kit/gauge/gauge_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/asset_error.h"
#include "engine/core/templates.h"
#include "engine/render/render_assets.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/ui_test_support.h"

namespace Pavobox::UserInterfaces {
namespace {

// A 600-unit base with the two bars growing from its left edge, made as scenes make it.
std::string GaugeTemplate(const std::string& gaugeFields) {
  // The extra fields are spliced in straight after "_barImageSecond", so a non-empty string has to
  // begin with a comma. "Second" is listed before "Bar", and Spawn relies on that order to tell
  // the children apart.
  return R"({"name": "Gauge", "components": [
      {"type": "RectNode", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
       "_anchoredPosition": [100, 100], "_sizeDelta": [600, 40]},
      {"type": "GaugeBar", "_baseImage": {"ref": ""}, "_barImage": {"ref": "Bar"},
       "_barImageSecond": {"ref": "Second"})" +
         gaugeFields + R"(}],
    "children": [
      {"name": "Second", "components": [{"type": "RectNode", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5],
        "_pivot": [0, 0.5], "_sizeDelta": [600, 40]}, {"type": "Image"}]},
      {"name": "Bar", "components": [{"type": "RectNode", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5],
        "_pivot": [0, 0.5], "_sizeDelta": [600, 40]}, {"type": "Image"}]}]})";
}

class GaugeBarTest : public ::testing::Test {
 protected:
  // The scene member is constructed before this body runs, so its asset folder already exists
  // here. Both sprites are copied in because templates load textures from that folder.
  GaugeBarTest() {
    for (const char* sprite : {"GaugeRed", "GaugeGreen"}) {
      const std::string relative = std::string("Textures/Kit/") + sprite + ".png";
      std::filesystem::create_directories(scene.env.assets.Path() / "Textures/Kit");
      std::filesystem::copy_file(std::filesystem::path(SQUADRUN_ASSETS) / relative, scene.env.assets.Path() / relative);
    }
  }
  // Rewrites the same template file on each call. A faulty field makes Instantiate throw, and then
  // the bar pointers keep their earlier values.
  GaugeBar& Spawn(const std::string& gaugeFields = "") {
    scene.env.assets.Write("Prefabs/Gauge.json", GaugeTemplate(gaugeFields));
    Engine::SceneObject& object = Engine::Templates::Instantiate("Prefabs/Gauge", &scene.canvasObject.GetNode());
    bar = object.GetNode().Children()[1]->Owner().GetComponent<Engine::Image>();
    second = object.GetNode().Children()[0]->Owner().GetComponent<Engine::Image>();
    return *object.GetComponent<GaugeBar>();
  }
  // The bars' left and right anchors coincide, so the size delta's x is the full width and not an
  // offset from the parent's.
  static float Width(const Engine::Image* image) { return image->GetComponent<Engine::RectNode>()->SizeDelta().x; }
  // The shown ratio after each of n frames.
  std::vector<float> Frames(GaugeBar& gauge, int n) {
    std::vector<float> shown;
    for (int i = 0; i < n; ++i) {
      scene.env.runtime.RunFrames(1);
      shown.push_back(gauge.CurrentRatio());
    }
    return shown;
  }

  Engine::Testing::UiTestScene scene;
  Engine::Image* bar = nullptr;
  Engine::Image* second = nullptr;
};

// Each step adds an eighth of the gap: 0.125, then 0.125 + 0.875 / 8 = 0.234375. After 37 frames
// the gap is about 0.0072, whose eighth is below 0.001, so the next frame takes it whole.
TEST_F(GaugeBarTest, EasesFrom0To1ByAnEighthAFrameAndLandsOnThe38thFrame) {
  GaugeBar& gauge = Spawn(R"(, "_enableEasing": true)");
  // This frame has to pass before the ratio is set, because a ratio present at the first frame is
  // shown at once instead of eased.
  scene.env.runtime.RunFrames(1);
  EXPECT_EQ(Width(bar), 0.0f);
  gauge.SetRatio(1.0f);
  const std::vector<float> shown = Frames(gauge, 40);
  EXPECT_NEAR(shown[0], 0.125f, 1e-6f);
  EXPECT_NEAR(shown[1], 0.234375f, 1e-6f);
  EXPECT_NEAR(shown[2], 0.330078f, 1e-6f);
  EXPECT_LT(shown[36], 1.0f);
  EXPECT_EQ(shown[37], 1.0f) << "the 38th frame closes the gap";
  EXPECT_FLOAT_EQ(Width(bar), 600.0f);
  EXPECT_FLOAT_EQ(Width(second), 600.0f);
  // Halfway down again, both bars follow the same ratio.
  gauge.EnableEasing = false;
  gauge.SetRatio(0.25f);
  Frames(gauge, 1);
  EXPECT_FLOAT_EQ(Width(bar), 150.0f);
  EXPECT_FLOAT_EQ(Width(second), 150.0f);
}

// The first frame shows 0.5 without easing, 0.5 * 600 = 300 units wide. The target of 1.5 is then
// approached but the shown ratio is held at 1, so the bar never outgrows its base.
TEST_F(GaugeBarTest, ARatioSetBeforeTheFirstFrameShowsAtOnceAndATargetOutside0To1StopsAtTheBound) {
  GaugeBar& gauge = Spawn(R"(, "_enableEasing": true, "_ratio": 0.5)");
  scene.env.runtime.RunFrames(1);
  EXPECT_EQ(gauge.CurrentRatio(), 0.5f);
  EXPECT_FLOAT_EQ(Width(bar), 300.0f);
  gauge.SetRatio(1.5f);
  Frames(gauge, 60);
  EXPECT_EQ(gauge.CurrentRatio(), 1.0f);
  EXPECT_FLOAT_EQ(Width(bar), 600.0f);
}

TEST_F(GaugeBarTest, TheLowestThresholdAtOrAboveTheShownRatioPicksTheSprite) {
  // Given out of order: the gauge sorts them.
  GaugeBar& gauge = Spawn(R"(, "_conditions": [{"_ratio": 1.0, "_gaugeSprite": "Textures/Kit/GaugeGreen"},
                                                {"_ratio": 0.3, "_gaugeSprite": "Textures/Kit/GaugeRed"}],
                              "_ratio": 0.2)");
  // The checks compare texture pointers, so they hold only if loading the same path again yields
  // the same shared texture.
  const auto red = Engine::RenderAssets::LoadTexture("Textures/Kit/GaugeRed");
  const auto green = Engine::RenderAssets::LoadTexture("Textures/Kit/GaugeGreen");
  scene.env.runtime.RunFrames(1);
  EXPECT_EQ(bar->Sprite(), red);
  // Easing is off by default, so one frame is enough to show 0.5. That is above 0.3, which leaves
  // 1.0 as the lowest threshold that fits.
  gauge.SetRatio(0.5f);
  Frames(gauge, 1);
  EXPECT_EQ(bar->Sprite(), green);

  // With only the 0.3 threshold, 0.5 keeps the sprite the bar had.
  gauge.SetConditions({{0.3f, red}});
  // No threshold is at or above 0.6 now, and the bar is left as it was instead of losing its
  // sprite.
  gauge.SetRatio(0.6f);
  Frames(gauge, 1);
  EXPECT_EQ(bar->Sprite(), green);
  EXPECT_EQ(second->Sprite(), nullptr) << "the sprite is the upper bar's only";
}

// The upper bar's alpha is 1 minus the shown blend, so one step of 0.125 gives 0.875. The blend
// eases even though easing is left off here, and only alpha is written: red and green keep the
// values set on the image.
TEST_F(GaugeBarTest, TheBlendFadesTheUpperBarOutAndBackIn) {
  GaugeBar& gauge = Spawn();
  bar->SetColor({1.0f, 0.5f, 0.5f, 0.3f});
  scene.env.runtime.RunFrames(1);
  EXPECT_EQ(bar->Color().a, 1.0f) << "the first frame applies a blend of 0";
  EXPECT_EQ(bar->Color().r, 1.0f);
  EXPECT_EQ(bar->Color().g, 0.5f);
  gauge.SetBlendRatio(1.0f);
  scene.env.runtime.RunFrames(1);
  EXPECT_NEAR(bar->Color().a, 0.875f, 1e-6f);
  scene.env.runtime.RunFrames(60);
  EXPECT_EQ(bar->Color().a, 0.0f);
  EXPECT_EQ(second->Color().a, 1.0f);
  gauge.SetBlendRatio(0.0f);
  scene.env.runtime.RunFrames(60);
  EXPECT_EQ(bar->Color().a, 1.0f);
}

TEST_F(GaugeBarTest, TheBarEdgeIsWhereTheBarEndsAtTheSetRatio) {
  GaugeBar& gauge = Spawn(R"(, "_enableEasing": true)");
  scene.env.runtime.RunFrames(1);
  gauge.SetRatio(0.5f);
  // The set ratio, not the shown one: the bar has not got there yet.
  const Vec3 edge = gauge.GetBarEdgePositionInWorld();
  // The base starts at x 100 and is 600 wide, so half of it ends at 400; y is the middle of its
  // height, 100 + 40 / 2.
  EXPECT_NEAR(edge.x, 100.0f + 300.0f, 1e-3f);
  EXPECT_NEAR(edge.y, 120.0f, 1e-3f);
  EXPECT_EQ(edge.z, 0.0f);
}

// The three cases are a ratio above 1, a misspelt key and a sprite that does not exist. Each has
// to fail while the template is instantiated, with the field's name in the message.
TEST_F(GaugeBarTest, ABadConditionIsAnErrorNamingTheField) {
  const std::string bad[] = {R"(, "_conditions": [{"_ratio": 1.5}])", R"(, "_conditions": [{"ratio": 0.5}])",
                             R"(, "_conditions": [{"_ratio": 0.5, "_gaugeSprite": "Textures/Kit/Nowhere"}])"};
  for (const std::string& fields : bad) {
    SCOPED_TRACE(fields);
    try {
      Spawn(fields);
      ADD_FAILURE() << "no error";
    } catch (const Engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("_conditions"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
