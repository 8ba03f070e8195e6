/*
 * Checks the layout arithmetic with tables of sizes and points, without opening a window. Each
 * loop names its current entry through SCOPED_TRACE, so a failure inside the shared loop body can
 * be traced to its row. Expected values are exact, which pins down the rounding as well as the
 * formulas.
 */
#include "engine/platform/screen_layout.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(ScreenLayoutTest, LetterboxKeepsNineBySixteenCentred) {
  struct Case {
    PixelSize drawable;
    Viewport expected;
  };
  // Rounding shows in the small cases: 721x1280 is just too wide (11536 > 11520), so the width is
  // 720 and the offset 1 / 2 = 0. For 1x1 the width 9 / 16 rounds down to 0.
  const Case cases[] = {
      {{720, 1280}, {0, 0, 720, 1280}},     // exact: no bars
      {{1440, 2560}, {0, 0, 1440, 2560}},   // HiDPI double
      {{1280, 1280}, {280, 0, 720, 1280}},  // square: bars left and right
      {{1920, 1080}, {656, 0, 607, 1080}},  // landscape
      {{720, 1600}, {0, 160, 720, 1280}},   // tall phone: bars above and below
      {{721, 1280}, {0, 0, 720, 1280}},     // one spare column goes to the right bar
      {{1, 1}, {0, 0, 0, 1}},
      {{0, 1280}, {0, 0, 0, 0}},
      {{-5, 10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawable.Width << "x" << c.drawable.Height);
    const Viewport v = ScreenLayout::Letterbox(c.drawable);
    EXPECT_EQ(v, c.expected) << v.X << "," << v.Y << " " << v.Width << "x" << v.Height;
    // The picture must stay inside the drawable; a negative size counts as 0 because Letterbox
    // returns an empty viewport for it.
    EXPECT_LE(v.X + v.Width, std::max(c.drawable.Width, 0));
    EXPECT_LE(v.Y + v.Height, std::max(c.drawable.Height, 0));
  }
}

TEST(ScreenLayoutTest, ParseSize) {
  struct Case {
    const char* text;
    std::optional<PixelSize> expected;
  };
  // The rejected texts fail in different ways: no lowercase x, an empty half, trailing characters,
  // a value outside 1 to 16384, or one too large for an int.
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
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScreenLayout::ParseSize(c.text), c.expected);
  }
}

TEST(ScreenLayoutTest, WindowPointsBecomePicturePixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    PixelSize window, drawable;
    Vec2 point;     // window coordinates, from the top-left
    Vec2 expected;  // picture pixels, from the bottom-left
  };
  // In the HiDPI row, (100, 1180) scales to (200, 2360), and 2560 - 2360 puts y at 200. On the
  // left bar, x is 10 - 280 = -270, which shows that points are not clamped to the picture.
  const Case cases[] = {
      {"top-left corner", {720, 1280}, {720, 1280}, {0, 0}, {0, 1280}},
      {"bottom-left corner", {720, 1280}, {720, 1280}, {0, 1280}, {0, 0}},
      {"centre", {720, 1280}, {720, 1280}, {360, 640}, {360, 640}},
      {"HiDPI doubles", {720, 1280}, {1440, 2560}, {100, 1180}, {200, 200}},
      {"bars left and right", {1280, 1280}, {1280, 1280}, {280, 1280}, {0, 0}},
      {"on the left bar", {1280, 1280}, {1280, 1280}, {10, 640}, {-270, 640}},
      {"bars above and below", {720, 1600}, {720, 1600}, {0, 1440}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenLayout layout(c.window, c.drawable);
    EXPECT_EQ(layout.WindowToPicture(c.point), c.expected);
  }
  const ScreenLayout hidpi({720, 1280}, {1440, 2560});
  // A quarter of the way down is 640 of 2560 pixels from the top, hence 1920 from the bottom.
  EXPECT_EQ(hidpi.NormalizedToPicture({0.5f, 0.25f}), Vec2(720, 1920));
  EXPECT_EQ(hidpi.Target().Width, 1440);
  EXPECT_EQ(hidpi.Target().Picture, (Viewport{0, 0, 1440, 2560}));
}

}  // namespace
}  // namespace Engine
