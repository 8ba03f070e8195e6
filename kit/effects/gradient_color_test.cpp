/*
 * Checks the tint by its arithmetic, on small hand-made meshes and through the engine's rebuild
 * path. The first tests call ModifyMesh directly and compare vertices; the last two let an image
 * and a text rebuild themselves, so change detection, the modifier hook and the list pool take
 * part. A quad is six vertices, of which 0 is bottom left, 1 top left and 2 top right, and the
 * indices in the checks rest on that.
 */
#include "kit/effects/gradient_color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/effects/ui_effect_list_pool.h"

namespace Pavobox::Effects {
namespace {

using Engine::UiMesh;
using Engine::UiVertex;

const Rgba White{1.0f}, Black{0.0f, 0.0f, 0.0f, 1.0f};

// Counts how often the graphic on its object rebuilt its vertices.
struct RebuildCounter : Engine::Component, Engine::IMeshModifier {
  void ModifyMesh(UiMesh&) override { ++rebuilds; }
  int rebuilds = 0;
};

// Quads of the given boxes in one stream, each vertex coloured. Not inlined: GCC 12 reads the
// inlined quad insertion as an overflow that is not there (-Wstringop-overflow).
[[gnu::noinline]] UiMesh Quads(const std::vector<Engine::UiRect>& boxes, Rgba color = Rgba(0.5f, 1.0f, 1.0f, 0.8f)) {
  UiMesh mesh;
  for (const auto& box : boxes) mesh.AddQuad(box, {{0, 0}, {1, 1}}, color);
  return mesh;
}

class GradientColorTest : public ::testing::Test {
 protected:
  // Members are built in this order: the runtime before the object made in its world, the graphic
  // before the effect that needs one.
  Engine::Testing::TestRuntime env;
  Engine::SceneObject& object = Engine::World::Create("Title");
  Engine::Image& image = object.AddComponent<Engine::Image>();
  GradientColor& gradient = object.AddComponent<GradientColor>();
};

TEST_F(GradientColorTest, AllWhiteLeavesTheColoursAsTheyWere) {
  UiMesh mesh = Quads({{{0, 0}, {10, 10}}, {{20, 5}, {30, 40}}});
  const UiMesh before = mesh;
  gradient.ModifyMesh(mesh);
  EXPECT_EQ(mesh.Vertices, before.Vertices);
}

TEST_F(GradientColorTest, BottomToTopOverTheWholeMeshMultipliesIntoTheVertexColour) {
  gradient.SetColorBottom(Black);
  gradient.SetColorTop(White);
  UiMesh mesh = Quads({{{0, 0}, {10, 10}}, {{20, 10}, {30, 20}}});
  gradient.ModifyMesh(mesh);
  // The box spans y 0..20: the first quad's bottom is black, its top halfway, the second's top kept.
  EXPECT_EQ(mesh.Vertices[0].Color, Rgba(0.0f, 0.0f, 0.0f, 0.8f));   // (0, 0)
  // y 10 of 0..20 is position 0.5, a factor halfway from black to white: red 0.5 * 0.5 = 0.25,
  // green and blue 1 * 0.5, alpha 0.8 * 1.
  EXPECT_EQ(mesh.Vertices[1].Color, Rgba(0.25f, 0.5f, 0.5f, 0.8f));  // (0, 10)
  EXPECT_EQ(mesh.Vertices[8].Color, Rgba(0.5f, 1.0f, 1.0f, 0.8f));   // (30, 20)
  // Left to right as well, multiplied: red at the right edge keeps only the red channel.
  gradient.SetColorRight({1.0f, 0.0f, 0.0f, 1.0f});
  UiMesh both = Quads({{{0, 0}, {10, 10}}}, White);
  gradient.ModifyMesh(both);
  // The bottom is still black, so only top vertices are compared: white from the top times red
  // from the right.
  EXPECT_EQ(both.Vertices[2].Color, Rgba(1.0f, 0.0f, 0.0f, 1.0f));  // top right
  EXPECT_EQ(both.Vertices[1].Color, Rgba(1.0f, 1.0f, 1.0f, 1.0f));  // top left
}

TEST_F(GradientColorTest, AFlatMeshTakesTheOffsetAsItsGradientPosition) {
  gradient.SetColorBottom(Black);
  gradient.SetColorTop(White);
  UiMesh line;
  // All share y 5, so the box has no height to divide by and the offset alone decides: -1 and 0
  // land at the bottom, 1 at the top.
  line.Vertices = {{{0, 5}, White, {}}, {{10, 5}, White, {}}, {{20, 5}, White, {}}};
  struct Case {
    float offset;
    Rgba color;
  };
  for (const Case& c : {Case{-1.0f, Black}, Case{1.0f, White}, Case{0.0f, Black}}) {
    SCOPED_TRACE(c.offset);
    gradient.SetGradientOffsetVertical(c.offset);
    // A fresh copy each time, because the tint multiplies into the colours: black left by the
    // first case would stay black under white.
    UiMesh mesh = line;
    gradient.ModifyMesh(mesh);
    for (const UiVertex& v : mesh.Vertices) EXPECT_EQ(v.Color, c.color);
  }
}

TEST_F(GradientColorTest, SplitGivesEveryCharacterTheWholeGradientAndATrailingGroupItsOwnBox) {
  gradient.SetColorBottom(Black);
  gradient.SetColorTop(White);
  gradient.SetSplitTextGradient(true);
  UiMesh mesh = Quads({{{0, 0}, {10, 10}}, {{10, 20}, {20, 40}}}, White);
  // Three vertices more: a triangle from y 100 to 110.
  mesh.Vertices.push_back({{0, 100}, White, {}});
  mesh.Vertices.push_back({{5, 110}, White, {}});
  mesh.Vertices.push_back({{10, 105}, White, {}});
  gradient.ModifyMesh(mesh);
  for (int quad = 0; quad < 2; ++quad) {
    SCOPED_TRACE(quad);
    // One box over the whole mesh, y 0..110, would put the second quad's bottom at 20 / 110, about
    // 0.18, and not at black.
    EXPECT_EQ(mesh.Vertices[quad * 6 + 0].Color, Black);  // bottom-left
    EXPECT_EQ(mesh.Vertices[quad * 6 + 1].Color, White);  // top-left
  }
  EXPECT_EQ(mesh.Vertices[12].Color, Black);
  EXPECT_EQ(mesh.Vertices[13].Color, White);
  // (105 - 100) / (110 - 100) = 0.5 within the group's own box.
  EXPECT_EQ(mesh.Vertices[14].Color, Rgba(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(GradientColorTest, ChangedSettingsRebuildTheGraphicAndUnchangedOnesDoNot) {
  RebuildCounter& counter = object.AddComponent<RebuildCounter>();
  const Engine::UiMeshContext context{{{0, 0}, {100, 50}}, 1.0f};
  auto rebuilds = [&] {
    image.Mesh(context);
    return counter.rebuilds;
  };
  // The first build counts too, so later checks are relative to it.
  const int start = rebuilds();
  EXPECT_EQ(rebuilds(), start) << "nothing changed: the cached vertices";
  gradient.SetGradientOffsetVertical(3.0f);
  EXPECT_EQ(gradient.GradientOffsetVertical(), 1.0f);
  EXPECT_EQ(rebuilds(), start + 1);
  // The 3 above was clamped to 1, so this is the value already held.
  gradient.SetGradientOffsetVertical(1.0f);
  gradient.SetColorTop(White);
  gradient.SetSplitTextGradient(false);
  EXPECT_EQ(rebuilds(), start + 1) << "the values it already held";
  gradient.SetColorLeft(Black);
  EXPECT_EQ(rebuilds(), start + 2);
  gradient.SetEnabled(false);
  EXPECT_EQ(rebuilds(), start + 3) << "turning the effect off shows the plain graphic";
  // With the effect on, this left vertex would be black.
  EXPECT_EQ(image.Mesh(context).Vertices[0].Color, White);
}

TEST_F(GradientColorTest, ATextRebuiltThroughTheHookIsTintedPerCharacterWithPooledLists) {
  Engine::SceneObject& label = Engine::World::Create("Label");
  Engine::Text& text = label.AddComponent<Engine::Text>();
  text.SetText("ABC");
  GradientColor& perCharacter = label.AddComponent<GradientColor>();
  perCharacter.SetColorBottom(Black);
  perCharacter.SetSplitTextGradient(true);
  const auto& vertices = text.Mesh({{{0, 0}, {400, 100}}, 1.0f}).Vertices;
  ASSERT_EQ(vertices.size(), 18u);
  for (std::size_t i = 0; i < vertices.size(); i += 6) {
    EXPECT_EQ(vertices[i].Color, Black) << "character " << i / 6 << " bottom";
    EXPECT_EQ(vertices[i + 1].Color, White) << "character " << i / 6 << " top";
  }
  // The pool is shared by the process, so a list kept by an earlier test would show here too.
  EXPECT_EQ(UIEffectListPool<UiVertex>::Pool().countActive(), 0) << "the list went back";
}

}  // namespace
}  // namespace Pavobox::Effects
