/*
 * Checks the scaler alone against a table of screens and weights, then its setters, then its
 * effect on the rectangle of a real canvas. The first two tests call ScaleFactor with explicit
 * sizes; the last one sets the screen size through the test scene, so the canvas has to look up
 * the scaler itself.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

TEST(CanvasScalerTest, BlendsTheWidthAndHeightRatiosInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  // All cases use the default 1080 x 1920 reference. At 720 x 1280 both ratios are 2/3, so the
  // weight makes no difference; the other shapes tell width, height and blend apart.
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{1080, 1920}, 1.0f, 1.0f},
      {{720, 1280}, 0.0f, 2.0f / 3.0f},
      {{720, 1280}, 0.5f, 2.0f / 3.0f},
      {{1080, 2340}, 0.0f, 1.0f},               // a tall phone: fit the width ...
      {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},  // ... or the height
      {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // twice as wide, as high
      {{1920, 1080}, 1.0f, 0.5625f},          // landscape, fitted by height
      {{1920, 1080}, 0.0f, 16.0f / 9.0f},
      {{540, 1920}, 0.25f, std::pow(0.5f, 0.75f)},
  };
  Testing::TestRuntime env;
  CanvasScaler& scaler = World::Create("Canvas").AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << " x " << c.screen.y << ", match " << c.match;
  }
  // The empty screen is compared exactly because ScaleFactor returns the constant 1 before any
  // logarithm.
  EXPECT_EQ(scaler.ScaleFactor({0, 0}), 1.0f);
}

TEST(CanvasScalerTest, SettersKeepValuesInRange) {
  Testing::TestRuntime env;
  LogCapture log;
  CanvasScaler& scaler = World::Create("Canvas").AddComponent<CanvasScaler>();
  scaler.SetMatchWidthOrHeight(1.7f);
  EXPECT_EQ(scaler.MatchWidthOrHeight(), 1.0f);
  scaler.SetMatchWidthOrHeight(-2.0f);
  EXPECT_EQ(scaler.MatchWidthOrHeight(), 0.0f);
  scaler.SetReferenceResolution({0, 100});
  // The refused size must leave the default in place, not store a part of it.
  EXPECT_EQ(scaler.ReferenceResolution(), Vec2(1080, 1920));
  EXPECT_EQ(log.Count(LogLevel::Warning, "reference resolution"), 1);
  scaler.SetReferenceResolution({720, 1280});
  // Both ratios are 1.5 here (1080/720 and 1920/1280), so the result does not depend on the weight
  // left by the earlier calls.
  EXPECT_NEAR(scaler.ScaleFactor({1080, 1920}), 1.5f, 1e-6f);
}

TEST(CanvasScalerTest, TheCanvasTakesItsScaleFromTheScreenSize) {
  struct Case {
    Vec2 screen;
    float match;
    Vec2 canvasSize;
  };
  // In the second case the scale is 2340/1920 = 1.21875, so the width is 1080/1.21875, about
  // 886.15 units.
  for (const Case& c : {Case{{1080, 2340}, 0.0f, {1080, 2340}}, Case{{1080, 2340}, 1.0f, {886.1538f, 1920}},
                        Case{{540, 960}, 0.0f, {1080, 1920}}}) {
    Testing::UiTestScene ui(c.screen);
    ui.canvasObject.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(c.match);
    const UiRect rect = ui.canvas.Rect();
    EXPECT_NEAR(rect.Width(), c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(rect.Height(), c.canvasSize.y, 1e-2f);
    // Scale times width must give back the screen's pixels, whichever side was fitted.
    EXPECT_NEAR(ui.canvas.ScaleFactor() * rect.Width(), c.screen.x, 1e-2f);
  }
}

}  // namespace
}  // namespace Engine
