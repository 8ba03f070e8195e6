/*
 * Checks how a picture is placed inside a drawable and how window and touch positions become
 * picture pixels. Two tables drive the parameterised tests: one pairs a drawable size with its
 * viewport and bar flag, the other pairs a window point with its picture position and whether a
 * press there is refused. Plain tests cover sizes written as text and touches given as fractions
 * of the window. The y axis turns over on the way: window points count down from the top, picture
 * pixels up from the bottom.
 */
#include "engine/platform/screen_layout.h"

#include <gtest/gtest.h>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

struct PictureCase {
  const char* name;
  PixelSize drawable;
  Viewport expected;
  // Also true for a drawable without area, whose picture is empty.
  bool bars;
};

class ScreenLayoutPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ScreenLayoutPicture, FillsEveryShapeUpToASquareAndLetterboxesOnlyWiderOnes) {
  const PictureCase& c = GetParam();
  const Viewport v = ScreenLayout::PictureIn(c.drawable);
  EXPECT_EQ(v, c.expected) << v.X << "," << v.Y << " " << v.Width << "x" << v.Height;
  // Window and drawable get the same size, so no HiDPI scale enters, and the layout must agree
  // with the static PictureIn.
  EXPECT_EQ(ScreenLayout(c.drawable, c.drawable).HasBars(), c.bars);
  EXPECT_EQ(ScreenLayout(c.drawable, c.drawable).Target().Picture, c.expected);
}

// A drawable wider than tall gets a centred square of its own height: 1920x1080 leaves 840
// columns, 420 on each side. At 1921 the 841 spare columns split into 420 left and 421 right, and
// 2x1 has its single spare column on the right.
INSTANTIATE_TEST_SUITE_P(
    ScreenLayout, ScreenLayoutPicture,
    ::testing::Values(PictureCase{"NineBySixteen", {720, 1280}, {0, 0, 720, 1280}, false},
                      PictureCase{"PhoneNineByNineteenAndAHalf", {390, 844}, {0, 0, 390, 844}, false},
                      PictureCase{"PhoneNineByTwenty", {412, 915}, {0, 0, 412, 915}, false},
                      PictureCase{"PhoneHiDpi", {1170, 2532}, {0, 0, 1170, 2532}, false},
                      PictureCase{"TabletThreeByFour", {768, 1024}, {0, 0, 768, 1024}, false},
                      PictureCase{"Square", {1280, 1280}, {0, 0, 1280, 1280}, false},
                      PictureCase{"LandscapeBarsLeftAndRight", {1920, 1080}, {420, 0, 1080, 1080}, true},
                      PictureCase{"LandscapeSpareColumnGoesRight", {1921, 1080}, {420, 0, 1080, 1080}, true},
                      PictureCase{"OnePixelWider", {2, 1}, {0, 0, 1, 1}, true},
                      PictureCase{"OnePixel", {1, 1}, {0, 0, 1, 1}, false},
                      PictureCase{"NoWidth", {0, 1280}, {0, 0, 0, 0}, true},
                      PictureCase{"Negative", {-5, 10}, {0, 0, 0, 0}, true}),
    Testing::CaseName{});

// The limits are tried from both sides: 1 and 16384 pass, 0 and 16385 do not. 99999999999 does not
// fit in 32 bits and must be refused, not wrapped into range.
TEST(ScreenLayoutTest, ParseSize) {
  struct Case {
    const char* text;
    std::optional<PixelSize> expected;
  };
  const Case cases[] = {
      {"720x1280", PixelSize{720, 1280}},
      {"1x1", PixelSize{1, 1}},
      {"16384x16384", PixelSize{16384, 16384}},
      {"720", std::nullopt},
      {"720x", std::nullopt},
      {"x1280", std::nullopt},
      {"720X1280", std::nullopt},
      {"0x10", std::nullopt},
      {"-720x1280", std::nullopt},
      {"720x1280x3", std::nullopt},
      {"72ox1280", std::nullopt},
      {"16385x10", std::nullopt},
      {"99999999999x1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the failing text, since all rows share one expectation.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScreenLayout::ParseSize(c.text), c.expected);
  }
}

struct PointCase {
  const char* name;
  PixelSize window, drawable;
  Vec2 point;     // window coordinates, from the top-left
  Vec2 expected;  // picture pixels, from the bottom-left
  bool onBars;    // a press there starts nothing
};

class ScreenLayoutPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ScreenLayoutPoint, WindowPointsBecomePicturePixelsAndOnlyBarsRefusePresses) {
  const PointCase& c = GetParam();
  const ScreenLayout layout(c.window, c.drawable);
  const Vec2 at = layout.WindowToPicture(c.point);
  EXPECT_EQ(at, c.expected);
  // OnBars takes picture pixels, so it gets the converted position, not the window point.
  EXPECT_EQ(layout.OnBars(at), c.onBars);
}

// Points are scaled to drawable pixels, shifted by the picture's left edge and flipped. In
// LandscapeHiDpiBar the scale is 2, so x is 100 * 2 - 420 = -220 and y is 1080 - 270 * 2 = 540.
// The picture's edges count as inside: x = 1080 takes a press, 1081 does not.
INSTANTIATE_TEST_SUITE_P(
    ScreenLayout, ScreenLayoutPoint,
    ::testing::Values(PointCase{"TopLeftCorner", {720, 1280}, {720, 1280}, {0, 0}, {0, 1280}, false},
                      PointCase{"BottomLeftCorner", {720, 1280}, {720, 1280}, {0, 1280}, {0, 0}, false},
                      PointCase{"Centre", {720, 1280}, {720, 1280}, {360, 640}, {360, 640}, false},
                      PointCase{"HiDpiDoubles", {720, 1280}, {1440, 2560}, {100, 1180}, {200, 200}, false},
                      // Where a 9:16 letterbox had its bars, the picture now is.
                      PointCase{"TallPhoneTopEdge", {390, 844}, {390, 844}, {195, 20}, {195, 824}, false},
                      PointCase{"TallPhoneBottomEdge", {390, 844}, {390, 844}, {195, 843}, {195, 1}, false},
                      PointCase{"TallPhoneHiDpi", {390, 844}, {1170, 2532}, {390, 844}, {1170, 0}, false},
                      PointCase{"TabletLeftEdge", {768, 1024}, {768, 1024}, {5, 512}, {5, 512}, false},
                      PointCase{"SquareCorner", {1000, 1000}, {1000, 1000}, {999, 0}, {999, 1000}, false},
                      PointCase{"LandscapePictureLeftEdge", {1920, 1080}, {1920, 1080}, {420, 1080}, {0, 0}, false},
                      PointCase{
                          "LandscapePictureRightEdge", {1920, 1080}, {1920, 1080}, {1500, 0}, {1080, 1080}, false},
                      PointCase{"LandscapeLeftBar", {1920, 1080}, {1920, 1080}, {10, 540}, {-410, 540}, true},
                      PointCase{"LandscapeRightBar", {1920, 1080}, {1920, 1080}, {1501, 540}, {1081, 540}, true},
                      PointCase{"LandscapeHiDpiBar", {960, 540}, {1920, 1080}, {100, 270}, {-220, 540}, true}),
    Testing::CaseName{});

// Fractions are of the whole window, bars included. On the tall layout 0.25 down gives 2532 - 633
// = 1899; on the wide one 0.1 across is about 192 - 420 = -228, on the left bar, while 0.25 gives
// 480 - 420 = 60, on the picture.
TEST(ScreenLayoutTest, TouchesNormalisedToTheWindowLandOnThePicture) {
  const ScreenLayout tall({390, 844}, {1170, 2532});
  EXPECT_EQ(tall.NormalizedToPicture({0.5f, 0.25f}), Vec2(585, 1899));
  EXPECT_EQ(tall.NormalizedToPicture({1.0f, 1.0f}), Vec2(1170, 0));
  EXPECT_FALSE(tall.OnBars(tall.NormalizedToPicture({1.0f, 1.0f})));
  const ScreenLayout wide({1920, 1080}, {1920, 1080});
  EXPECT_EQ(wide.NormalizedToPicture({0.5f, 0.5f}), Vec2(540, 540));
  EXPECT_TRUE(wide.OnBars(wide.NormalizedToPicture({0.1f, 0.5f})));
  EXPECT_FALSE(wide.OnBars(wide.NormalizedToPicture({0.25f, 0.5f})));
}

}  // namespace
}  // namespace Engine
