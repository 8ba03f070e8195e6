/*
 * Gathers frames from a test scene and checks when a graphic's vertices are rebuilt, what mesh
 * modifiers see and what is finally drawn. RecordingEffect counts its calls, and since a modifier
 * runs only during a rebuild, the count shows whether the cached vertices were used. The shadow
 * tests look at the drawn vertices only, where the copy comes before the original. Tests with text
 * are skipped if SDL2_ttf cannot start.
 */
#include "engine/ui/graphic.h"

#include <gtest/gtest.h>

#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ttf_library.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

// Sees the vertices as built and halves their green, quarters their blue.
class RecordingEffect : public BaseMeshEffect {
 public:
  void ModifyMesh(UiMesh& mesh) override {
    ++calls;
    // Copied before the colours change, so the tests see the vertices as the graphic built them.
    seen = mesh.Vertices;
    for (UiVertex& v : mesh.Vertices) v.Color *= Rgba(1.0f, 0.5f, 0.25f, 1.0f);
  }
  int calls = 0;
  std::vector<UiVertex> seen;
};

class MeshModifierTest : public ::testing::Test {
 protected:
  const UiFrame& Gather() {
    frame.Gather();
    return frame;
  }
  Testing::UiTestScene ui;
  Image& image =
      ui.AddImage("Panel", UiRect::FromPositionSize({100, 200}, {300, 100}), nullptr, {0.8f, 0.8f, 0.8f, 1.0f});
  RecordingEffect& effect = image.Owner().AddComponent<RecordingEffect>();
  UiFrame frame;
};

// The modifier sees the quad from (0, 0) to (300, 100), and the place on the canvas is added
// later: (300, 100) is drawn at (400, 300). The colour 0.8 becomes 0.4 in green and 0.2 in blue
// through the effect.
TEST_F(MeshModifierTest, GetsTheBuiltQuadInTheGraphicsOwnSpace) {
  Gather();
  ASSERT_EQ(effect.calls, 1);
  const Rgba c{0.8f, 0.8f, 0.8f, 1.0f};
  // Two triangles of three vertices each, which share the corners (0, 0) and (300, 100).
  const std::vector<UiVertex> quad = {{{0, 0}, c, {0, 0}},     {{0, 100}, c, {0, 1}}, {{300, 100}, c, {1, 1}},
                                      {{300, 100}, c, {1, 1}}, {{300, 0}, c, {1, 0}}, {{0, 0}, c, {0, 0}}};
  EXPECT_EQ(effect.seen, quad);
  ASSERT_EQ(frame.Vertices.size(), 6u);
  EXPECT_EQ(frame.Vertices[0].Position, Vec2(100, 200)) << "drawn where the rectangle is";
  EXPECT_EQ(frame.Vertices[2].Position, Vec2(400, 300));
  EXPECT_EQ(frame.Vertices[0].Color, Rgba(0.8f, 0.4f, 0.2f, 1.0f)) << "the effect's colours are drawn";
}

// Each step changes one thing and gathers again. Position and tint are applied while drawing and
// leave the count alone; size, colour and an explicit request raise it by one.
TEST_F(MeshModifierTest, RunsWhenTheVerticesAreBuiltAgainOnly) {
  Gather();
  Gather();
  EXPECT_EQ(effect.calls, 1) << "nothing changed";
  image.GetComponent<RectNode>()->SetAnchoredPosition({500, 500});
  EXPECT_EQ(Gather().Vertices[0].Position, Vec2(500, 500));
  EXPECT_EQ(effect.calls, 1) << "moving keeps the vertices";
  image.GetComponent<RectNode>()->SetSizeDelta({200, 100});
  Gather();
  EXPECT_EQ(effect.calls, 2) << "resizing builds them again";
  image.SetColor({1, 1, 1, 1});
  Gather();
  EXPECT_EQ(effect.calls, 3);
  effect.SetVerticesDirty();
  Gather();
  EXPECT_EQ(effect.calls, 4);
  image.SetTint({0.5f, 0.5f, 0.5f, 1.0f});
  // The image is white by now, so the effect's 1, 0.5 and 0.25 are each halved by the tint.
  EXPECT_EQ(Gather().Vertices[0].Color, Rgba(0.5f, 0.25f, 0.125f, 1.0f));
  EXPECT_EQ(effect.calls, 4) << "a tint is applied at drawing";
}

// Switching off rebuilds the mesh too, which brings the plain colour back, but the count stays at
// 1 because a disabled modifier is passed over.
TEST_F(MeshModifierTest, TurningTheEffectOffOrOnRebuilds) {
  Gather();
  effect.SetEnabled(false);
  EXPECT_EQ(Gather().Vertices[0].Color, Rgba(0.8f, 0.8f, 0.8f, 1.0f));
  EXPECT_EQ(effect.calls, 1);
  effect.SetEnabled(true);
  EXPECT_EQ(Gather().Vertices[0].Color, Rgba(0.8f, 0.4f, 0.2f, 1.0f));
  EXPECT_EQ(effect.calls, 2);
}

// The space and the tags give no vertices, so three letters make 18. Vertex 12 begins the third
// letter, the red one.
TEST_F(MeshModifierTest, TextGivesSixVerticesACharacterInReadingOrder) {
  if (TtfLibrary::Get() == nullptr) GTEST_SKIP() << "SDL2_ttf does not start here";
  Text& text = ui.Box("Label", UiRect::FromPositionSize({0, 0}, {1000, 200})).AddComponent<Text>();
  text.SetText("ab <color=#FF0000>c</color>");
  RecordingEffect& textEffect = text.Owner().AddComponent<RecordingEffect>();
  Gather();
  ASSERT_EQ(textEffect.seen.size(), 18u);
  // Compares the first vertex of each letter with that of the letter before, six places back.
  for (std::size_t quad = 1; quad < 3; ++quad) {
    EXPECT_GT(textEffect.seen[quad * 6].Position.x, textEffect.seen[quad * 6 - 6].Position.x) << "left to right";
  }
  EXPECT_EQ(textEffect.seen[12].Color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(textEffect.seen[0].Color, Rgba(1, 1, 1, 1));
}

// Twelve vertices are two quads, the shadow's first so that the image covers it. The distance (6,
// -6) moves (100, 200) to (106, 194), and the alpha is 0.4 times 0.5, which is 0.2.
TEST(ShadowTest, DrawsTheGraphicOnceMoreShiftedInItsColourUnderneath) {
  Testing::UiTestScene ui;
  Image& image = ui.AddImage("Panel", UiRect::FromPositionSize({100, 200}, {300, 100}), nullptr, {1, 1, 1, 0.5f});
  Shadow& shadow = image.Owner().AddComponent<Shadow>();
  shadow.SetEffectColor({0, 0, 0, 0.4f});
  shadow.SetEffectDistance({6, -6});
  UiFrame frame;
  frame.Gather();
  ASSERT_EQ(frame.Vertices.size(), 12u);
  EXPECT_EQ(frame.Vertices[0].Position, Vec2(106, 194)) << "the shadow comes first, shifted";
  EXPECT_EQ(frame.Vertices[0].Color, Rgba(0, 0, 0, 0.2f)) << "its alpha times the graphic's";
  EXPECT_EQ(frame.Vertices[6].Position, Vec2(100, 200)) << "the graphic itself, unmoved, over it";
  EXPECT_EQ(frame.Vertices[6].Color, Rgba(1, 1, 1, 0.5f));
  EXPECT_EQ(frame.Vertices[0].Uv, frame.Vertices[6].Uv) << "the same texels";
}

// Changing the text must rebuild the shadow with it: four characters of six vertices make 24,
// doubled to 48.
TEST(ShadowTest, FollowsTheTextAsItChanges) {
  if (TtfLibrary::Get() == nullptr) GTEST_SKIP() << "SDL2_ttf does not start here";
  Testing::UiTestScene ui;
  Text& text = ui.Box("Score", UiRect::FromPositionSize({0, 0}, {1000, 200})).AddComponent<Text>();
  text.SetText("0");
  text.Owner().AddComponent<Shadow>();
  UiFrame frame;
  frame.Gather();
  EXPECT_EQ(frame.Vertices.size(), 12u) << "one character and its shadow";
  text.SetText("5700");
  frame.Gather();
  ASSERT_EQ(frame.Vertices.size(), 48u) << "four characters and their four shadows";
  // The first 24 vertices are the shadow's and the next 24 the text's in the same order, so vertex
  // i pairs with i + 24. No distance was set, so the offset (1, -1) is the shadow's default.
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(frame.Vertices[i].Position, frame.Vertices[i + 24].Position + Vec2(1, -1)) << "vertex " << i;
  }
}

}  // namespace
}  // namespace Engine
