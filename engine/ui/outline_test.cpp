/*
 * Checks the outline through a gathered frame: how many vertices it adds, where the copies lie,
 * their colour and order, and that disabling it removes them.
 */
#include "engine/ui/outline.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/ui/image.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

TEST(OutlineTest, DrawsTheGraphicEightTimesAroundItInItsColourUnderneath) {
  Testing::UiTestScene ui;
  Image& image = ui.AddImage("Hand", UiRect::FromPositionSize({100, 200}, {300, 100}), nullptr, {1, 1, 1, 0.5f});
  Outline& outline = image.Owner().AddComponent<Outline>();
  outline.SetEffectColor({0, 0, 0.2f, 0.8f});
  outline.SetEffectDistance({5, 3});
  UiFrame frame;
  frame.Gather();
  // Six vertices for each quad, and nine quads: eight copies and the image itself.
  ASSERT_EQ(frame.Vertices.size(), 6u * 9u);
  // A set leaves the order of the copies free, yet a repeated shift would leave it short of eight
  // and fail the comparison.
  std::set<std::pair<float, float>> shifts;
  for (std::size_t copy = 0; copy < 8; ++copy) {
    // The first vertex of each copy is its bottom-left corner, which lies at (100, 200) when
    // unshifted.
    const UiVertex& v = frame.Vertices[copy * 6];
    shifts.insert({v.Position.x - 100.0f, v.Position.y - 200.0f});
    // Alpha 0.8 times the image's 0.5 gives 0.4.
    EXPECT_EQ(v.Color, Rgba(0, 0, 0.2f, 0.4f)) << "its alpha times the graphic's";
    EXPECT_EQ(v.Uv, frame.Vertices[48].Uv) << "the same texels";
  }
  EXPECT_EQ(shifts,
            (std::set<std::pair<float, float>>{{5, 0}, {-5, 0}, {0, 3}, {0, -3}, {5, 3}, {-5, 3}, {5, -3}, {-5, -3}}));
  EXPECT_EQ(frame.Vertices[48].Position, Vec2(100, 200)) << "the graphic itself, unmoved, over the rim";
  EXPECT_EQ(frame.Vertices[48].Color, Rgba(1, 1, 1, 0.5f));
  outline.SetEnabled(false);
  frame.Gather();
  EXPECT_EQ(frame.Vertices.size(), 6u) << "off: the graphic alone";
}

}  // namespace
}  // namespace Engine
