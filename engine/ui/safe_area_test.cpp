/*
 * Tests that SafeArea remaps a node's anchors, first as a table of anchors and areas, then as
 * pixel positions while the area changes between frames. Both install a fake source through
 * SafeAreaOverride, which must exist before the component is added, because Awake reads the area
 * at once.
 */
#include "engine/ui/safe_area.h"

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

// Installs a safe area for one test and restores the platform's afterwards.
class SafeAreaOverride {
 public:
  explicit SafeAreaOverride(ScreenSafeArea area) : _area(area) {
    // The source captures this, so a later Set is seen at the next poll. A copy of the object
    // would leave the source reading the first one's area.
    SafeArea::SetSource([this] { return _area; });
  }
  ~SafeAreaOverride() { SafeArea::SetSource({}); }
  void Set(ScreenSafeArea area) { _area = area; }

 private:
  ScreenSafeArea _area;
};

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax;
  ScreenSafeArea area;
  Vec2 expectedMin, expectedMax;
};

class SafeAreaAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(SafeAreaAnchors, TakeTheTemplatesAnchorsAsFractionsOfTheSafeArea) {
  const AnchorCase& c = GetParam();
  SafeAreaOverride safe(c.area);
  UiTestScene ui;
  SceneObject& box = ui.Box("Box", {{0, 0}, {100, 100}});
  RectNode& node = *box.GetComponent<RectNode>();
  // The anchors must be set before SafeArea is added, since Awake records them. The test runs no
  // frame itself, so it checks what Awake applied, not Update.
  node.SetAnchors(c.anchorMin, c.anchorMax);
  box.AddComponent<SafeArea>();
  EXPECT_FLOAT_EQ(node.AnchorMin().x, c.expectedMin.x);
  EXPECT_FLOAT_EQ(node.AnchorMin().y, c.expectedMin.y);
  EXPECT_FLOAT_EQ(node.AnchorMax().x, c.expectedMax.x);
  EXPECT_FLOAT_EQ(node.AnchorMax().y, c.expectedMax.y);
}

// A phone in portrait: a notch of 5 % at the top, a home bar of 4 % at the bottom, and
// rounded corners of 2 % at either side.
constexpr ScreenSafeArea Phone{{0.02f, 0.04f}, {0.98f, 0.95f}};

// On the phone the vertical centre is 0.04 + 0.5 * 0.91 = 0.495, while the horizontal one stays at
// 0.5 because both side insets are equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeAreaAnchors,
    ::testing::Values(
        AnchorCase{"TopRightCornerOnTheWholeScreen", {1, 1}, {1, 1}, {}, {1, 1}, {1, 1}},
        AnchorCase{"OddAnchorsOnTheWholeScreenStayExact", {0.3f, 0.7f}, {0.9f, 0.71f}, {}, {0.3f, 0.7f}, {0.9f, 0.71f}},
        AnchorCase{"TopRightCornerUnderANotch", {1, 1}, {1, 1}, Phone, {0.98f, 0.95f}, {0.98f, 0.95f}},
        AnchorCase{"TopCentreUnderANotch", {0.5f, 1}, {0.5f, 1}, Phone, {0.5f, 0.95f}, {0.5f, 0.95f}},
        AnchorCase{"CentreBetweenNotchAndHomeBar", {0.5f, 0.5f}, {0.5f, 0.5f}, Phone, {0.5f, 0.495f}, {0.5f, 0.495f}},
        AnchorCase{"StretchedOverTheScreenCoversTheSafeArea", {0, 0}, {1, 1}, Phone, {0.02f, 0.04f}, {0.98f, 0.95f}}),
    Testing::CaseName{});

TEST(SafeAreaTest, AButtonAtTheTopRightKeepsItsMarginBelowTheNotchAndFollowsAChange) {
  SafeAreaOverride safe({});
  UiTestScene ui;  // 1080 x 1920 pixels, canvas units the same
  SceneObject& button = ui.Box("Button", {{0, 0}, {150, 150}});
  RectNode& node = *button.GetComponent<RectNode>();
  node.SetAnchoring({Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-60.0f), Vec2(150.0f)});
  button.AddComponent<SafeArea>();
  ui.env.runtime.RunFrames(1);
  // The offset of -60 puts the top edge at 1920 - 60 = 1860 and the right edge at 1080 - 60 =
  // 1020.
  EXPECT_FLOAT_EQ(node.ScreenRect().Max.y, 1860.0f);
  EXPECT_FLOAT_EQ(node.ScreenRect().Max.x, 1020.0f);

  // The phone turns its notch to the top: 96 pixels of the 1920.
  safe.Set({{0.0f, 0.0f}, {1.0f, 0.95f}});
  ui.env.runtime.RunFrames(1);
  // The anchor is now at 0.95 * 1920 = 1824, and the same offset gives 1764.
  EXPECT_FLOAT_EQ(node.ScreenRect().Max.y, 1764.0f);
  EXPECT_FLOAT_EQ(node.ScreenRect().Max.x, 1020.0f);

  // Going back to the whole screen must bring back the recorded anchors, not scale the current
  // ones.
  safe.Set({});
  ui.env.runtime.RunFrames(1);
  EXPECT_FLOAT_EQ(node.ScreenRect().Max.y, 1860.0f);
}

}  // namespace
}  // namespace Engine
