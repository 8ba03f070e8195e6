/*
 * Tests rectangle placement at three levels. The anchoring math runs alone against a parent given
 * by hand; then nodes in a canvas at scale 0.5 are checked in screen pixels, with parents, node
 * transforms and objects that have no rectangle; last, templates are written as JSON and
 * instantiated to check that fields arrive and that bad values are reported. The last group uses
 * its own runtime rather than the interface scene.
 */
#include "engine/ui/rect_node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/templates.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

// Compares edge by edge, so a failure names the edge that is off, and allows for float rounding in
// the transforms.
void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.Min.x, expected.Min.x, tolerance);
  EXPECT_NEAR(actual.Min.y, expected.Min.y, tolerance);
  EXPECT_NEAR(actual.Max.x, expected.Max.x, tolerance);
  EXPECT_NEAR(actual.Max.y, expected.Max.y, tolerance);
}

TEST(RectAnchoringTest, PlacesRectanglesByAnchorsPivotPositionAndSizeDelta) {
  // The corner does not lie at the origin, so a formula that forgot to add parent.Min would fail.
  const UiRect parent{{100, 50}, {500, 250}};  // 400 x 200
  struct Case {
    const char* what;
    RectAnchoring anchoring;
    Vec2 pivotInParent;
    UiRect local;
  };
  // Anchors are fractions of 400 x 200 added to (100, 50). In the top band both anchors have y 1,
  // so the pivot's y is 50 + 200 = 250 and its x is halfway between 100 and 500, 300. The size is
  // 400 x (0 + 30), and a pivot y of 1 puts all 30 below the origin.
  const Case cases[] = {
      {"centred defaults", {}, {300, 150}, {{-50, -50}, {50, 50}}},
      {"bottom-left corner, pivot there", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}}, {110, 70}, {{0, 0}, {30, 40}}},
      {"top-right corner, pivot there", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 20}}, {495, 245}, {{-60, -20}, {0, 0}}},
      {"stretched over the parent",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {300, 150},
       {{-200, -100}, {200, 100}}},
      {"stretched with a margin of 10",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
       {300, 150},
       {{-190, -90}, {190, 90}}},
      {"stretched across, a band of 30 at the top",
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}},
       {300, 250},
       {{-200, -30}, {200, 0}}},
      {"left half, pivot at the right edge",
       {{0, 0}, {0.5f, 1}, {1, 0.5f}, {0, 0}, {0, 0}},
       {300, 150},
       {{-200, -100}, {0, 100}}},
      {"anchored x -700 from the centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-700, 0}, {100, 100}},
       {-400, 150},
       {{-50, -50}, {50, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 pivot = c.anchoring.PivotIn(parent);
    EXPECT_NEAR(pivot.x, c.pivotInParent.x, 1e-4f);
    EXPECT_NEAR(pivot.y, c.pivotInParent.y, 1e-4f);
    // The local rectangle has the pivot as its origin, so AnchoredPosition moves the pivot checked
    // above but leaves these numbers alone.
    ExpectRectNear(c.anchoring.LocalRectIn(parent), c.local);
  }
}

class RectNodePlacementTest : public ::testing::Test {
 protected:
  UiTestScene ui{{540.0f, 960.0f}};  // half the reference: scale 0.5 under the scaler
  // Declared after ui because its initialiser adds the scaler to ui's canvas object; members are
  // built in order of declaration.
  CanvasScaler& scaler = ui.canvasObject.AddComponent<CanvasScaler>();
};

TEST_F(RectNodePlacementTest, ScreenRectanglesFollowTheCanvasScaleAndTheParents) {
  SceneObject& panel = ui.Box("Panel", UiRect::FromPositionSize({100, 200}, {400, 600}));
  RectNode& child = *ui.Box("Child", UiRect::FromPositionSize({0, 0}, {100, 50}), &panel).GetComponent<RectNode>();
  child.SetAnchoring({{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});  // top-right of the panel, 10 in
  EXPECT_EQ(ui.canvas.ScaleFactor(), 0.5f);
  ExpectRectNear(ui.canvas.Rect(), {{0, 0}, {1080, 1920}});
  ExpectRectNear(panel.GetComponent<RectNode>()->ScreenRect(), {{50, 100}, {250, 400}});
  // The panel's top-right corner is (500, 800) in canvas units. Ten in from it is (490, 790), so
  // the child starts at (390, 740), and halving gives these pixels.
  ExpectRectNear(child.ScreenRect(), {{195, 370}, {245, 395}});
  // Canvas units, not pixels: the size stays 100 x 50 at scale 0.5, and the top-right pivot makes
  // every coordinate zero or negative.
  ExpectRectNear(child.Rect(), {{-100, -50}, {0, 0}});
}

TEST_F(RectNodePlacementTest, NodeScaleRotationAndPositionApplyAboutThePivot) {
  RectNode& rect = *ui.Box("Box", UiRect::FromPositionSize({400, 800}, {200, 100})).GetComponent<RectNode>();
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({500, 850});  // pivot at the box's centre, (250, 425) on screen
  Node& node = rect.GetNode();
  node.SetLocalScale({2, 1, 1});
  // The box is 100 x 50 pixels around (250, 425). Doubling its width about the pivot reaches 100
  // pixels to each side, 150 to 350, and leaves the height alone.
  ExpectRectNear(rect.ScreenRect(), {{150, 400}, {350, 450}});
  node.SetLocalScale({1, 1, 1});
  node.SetLocalRotation(Math::Euler(0, 0, 90));
  // A quarter turn swaps the sides: 50 wide and 100 high around the same centre.
  ExpectRectNear(rect.ScreenRect(), {{225, 375}, {275, 475}});
  // The offset (-50, -25) from the centre turns into (25, -50), which lands on (275, 375).
  const auto corners = rect.ScreenCorners();  // bottom-left corner turned a quarter about the centre
  EXPECT_NEAR(corners[0].x, 275, 1e-3f);
  EXPECT_NEAR(corners[0].y, 375, 1e-3f);
  node.SetLocalRotation(Math::Identity());
  node.SetLocalPosition({-700, 0, 0});  // an offset from the anchored position
  // The -700 is in canvas units, so the box moves 350 pixels left and its centre goes from x 250
  // to -100.
  ExpectRectNear(rect.ScreenRect(), {{-150, 400}, {-50, 450}});
  const auto local = rect.ScreenToLocal({-100, 425});
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 0, 1e-3f);
  EXPECT_NEAR(local->y, 0, 1e-3f);
  // Half the size, (100, 50), is the top-right corner: 50 and 25 pixels from the centre at (-100,
  // 425).
  const Vec2 corner = rect.LocalToScreen({100, 50});
  EXPECT_NEAR(corner.x, -50, 1e-3f);
  EXPECT_NEAR(corner.y, 450, 1e-3f);
  node.SetLocalScale({0, 1, 1});
  EXPECT_FALSE(rect.ScreenToLocal({0, 0}).has_value()) << "squashed flat";
}

TEST_F(RectNodePlacementTest, ObjectsWithoutARectNodeKeepTheParentsRectangle) {
  SceneObject& panel = ui.Box("Panel", UiRect::FromPositionSize({100, 100}, {400, 400}));
  SceneObject& group = World::Create("Group", &panel.GetNode());
  RectNode& inner = *ui.Box("Inner", {{0, 0}, {0, 0}}, &group).GetComponent<RectNode>();
  inner.SetAnchoring({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The inner node stretches over its parent without margins, so it must match the panel, 100 to
  // 500 units halved, although the group between them has no rectangle.
  ExpectRectNear(inner.ScreenRect(), {{50, 50}, {250, 250}});
}

// Spawns a canvas with one child, Label, that carries the components under test.
class UiTemplateTest : public ::testing::Test {
 protected:
  // Each spawn writes a template of its own: loaded templates are cached.
  std::string Spawn(const std::string& components) {
    // The counter makes each path new, so a loop of spawns in one test cannot get an earlier
    // template back from the cache.
    const std::string path = "Prefabs/Ui" + std::to_string(++spawned);
    env.assets.Write(path + ".json", R"({"name": "Canvas", "components": [{"type": "Canvas", "_sortOrder": 3},
      {"type": "CanvasScaler", "_matchWidthOrHeight": 1}], "children": [{"name": "Label", "components": [)" +
                                         components + "]}]}");
    // Success returns an empty string and an AssetError its message, so tests can compare the
    // result directly.
    try {
      Templates::Instantiate(path);
      return "";
    } catch (const AssetError& e) {
      return e.what();
    }
  }
  Testing::TestRuntime env;
  int spawned = 0;
};

TEST_F(UiTemplateTest, WidgetsReadTheirFields) {
  ASSERT_EQ(Spawn(R"({"type": "RectNode", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
                      "_anchoredPosition": [0, -20], "_sizeDelta": [-40, 120]},
                     {"type": "Text", "_text": "Score", "_fontSize": 64, "_bold": true, "_alignment": "MiddleCenter",
                      "_wrap": false, "_richText": false, "_lineSpacing": 1.2, "_color": "#FF8000", "_raycastTarget": false})"),
            "");
  const Text* text = World::FindFirst<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "Score");
  EXPECT_EQ(text->FontSize(), 64.0f);
  EXPECT_TRUE(text->Bold());
  EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(text->Wrap());
  EXPECT_FALSE(text->RichTextEnabled());
  EXPECT_FLOAT_EQ(text->LineSpacing(), 1.2f);
  // Hex 80 is 128, hence 128 / 255 for green; with no alpha digits the alpha is 1.
  EXPECT_EQ(text->Color(), Rgba(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  EXPECT_FALSE(text->RaycastTarget());
  const RectNode* rect = text->GetComponent<RectNode>();
  EXPECT_EQ(rect->AnchorMin(), Vec2(0, 1));
  EXPECT_EQ(rect->SizeDelta(), Vec2(-40, 120));
  // These two values come from the canvas that Spawn wraps around the label, not from the
  // components passed in.
  EXPECT_EQ(World::FindFirst<Canvas>()->SortOrder(), 3);
  EXPECT_EQ(World::FindFirst<CanvasScaler>()->MatchWidthOrHeight(), 1.0f);
}

TEST_F(UiTemplateTest, BadValuesAreErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* field;
  };
  // One fault in each entry, so the field named can only come from that fault. The ScrollView
  // entry omits its field altogether, and the Button entry refers to an object that is not in the
  // template.
  const Case cases[] = {
      {R"({"type": "Text", "_alignment": "Middle"})", "_alignment"},
      {R"({"type": "Text", "_fontSize": 0})", "_fontSize"},
      {R"({"type": "Text", "_fontSize": 3e9})", "_fontSize"},
      {R"({"type": "Text", "_fontSize": 1e38})", "_fontSize"},
      {R"({"type": "Text", "_fontSize": 0.5})", "_fontSize"},
      {R"({"type": "CanvasScaler", "_matchWidthOrHeight": 1.5})", "_matchWidthOrHeight"},
      {R"({"type": "CanvasScaler", "_referenceResolution": [0, 1920]})", "_referenceResolution"},
      {R"({"type": "CanvasGroup", "_alpha": -0.1})", "_alpha"},
      {R"({"type": "Image", "_sprite": "Textures/Missing"})", "_sprite"},
      {R"({"type": "RawImage", "_uvRect": [0, 0, 1]})", "_uvRect"},
      {R"({"type": "Slider", "_value": 2})", "_value"},
      {R"({"type": "ScrollView"})", "_content"},
      {R"({"type": "Button", "_targetGraphic": {"ref": "Nowhere"}})", "_targetGraphic"},
      {R"({"type": "RectNode", "_sizeDelta": [1, 2, 3]})", "_sizeDelta"},
  };
  for (const Case& c : cases) {
    const std::string error = Spawn(c.component);
    // A bad value that was accepted would give an empty string and fail here. The closing quote
    // keeps a longer field name from matching.
    EXPECT_THAT(error, ::testing::HasSubstr(std::string("field '") + c.field + "'")) << c.component;
    EXPECT_THAT(error, ::testing::HasSubstr("Prefabs/Ui")) << c.component;
  }
}

}  // namespace
}  // namespace Engine
