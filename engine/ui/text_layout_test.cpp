/*
 * Checks the placing of glyphs by TextLayout::Build against a made-up font whose metrics are plain
 * fractions of the pixel size, so that the expected coordinates can be worked out by hand. Lay
 * puts a string into one span and builds it with the fixture's font, and Size10 gives settings in
 * which a character advances 10 units. Since y points up, the first baseline lies one ascent below
 * the rectangle's top and further lines have smaller y. The last test covers DecodeUtf8 and needs
 * no font.
 */
#include "engine/ui/text_layout.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// A monospaced font: at 10 pixels every character advances 10 and inks (1, 0)..(9, 8);
// ascent 8, descent 2, line skip 12; "AV" kerns by -2. Everything scales with the size.
class FixedFont final : public IGlyphSource {
 public:
  FontMetrics Metrics(bool, int px) override {
    // Sizes are recorded here alone, so the tests on font.sizes see what Metrics was asked for,
    // not Glyph or Kerning.
    sizes.insert(px);
    return {0.8f * px, 0.2f * px, 1.2f * px};
  }
  GlyphMetrics Glyph(bool bold, int px, char32_t c) override {
    GlyphMetrics g;
    g.Advance = (bold ? 1.2f : 1.0f) * px;
    // A space keeps the default, empty ink but still advances the pen.
    if (c != U' ') g.Ink = {{0.1f * px, 0.0f}, {0.9f * px, 0.8f * px}};
    return g;
  }
  float Kerning(bool, int px, char32_t previous, char32_t c) override {
    return previous == U'A' && c == U'V' ? -0.2f * px : 0.0f;
  }
  std::set<int> sizes;
};

class TextLayoutTest : public ::testing::Test {
 protected:
  // The span sets no size or colour of its own, so those of the settings apply; at scale 1 canvas
  // units and font pixels are the same.
  TextLayout Lay(const std::string& text, TextSettings s = {}, UiRect rect = {{0, 0}, {100, 100}}, float scale = 1.0f) {
    return TextLayout::Build({TextSpan{text, false, std::nullopt, std::nullopt}}, s, rect, scale, font);
  }
  static TextSettings Size10() {
    TextSettings s;
    s.FontSize = 10;
    return s;
  }
  FixedFont font;
};

TEST_F(TextLayoutTest, GlyphsSitOnTheBaselineOneAdvanceApart) {
  const TextLayout t = Lay("abc", Size10());
  ASSERT_EQ(t.Glyphs.size(), 3u);
  EXPECT_EQ(t.Glyphs[0].Box, (UiRect{{1, 92}, {9, 100}}));  // baseline 100 - ascent 8
  EXPECT_EQ(t.Glyphs[2].Box, (UiRect{{21, 92}, {29, 100}}));
  EXPECT_EQ(t.Lines, 1);
  EXPECT_EQ(t.Width, 30);
  EXPECT_EQ(t.Height, 12);
}

TEST_F(TextLayoutTest, BreaksLinesAtTheLastSpaceThatFitsOrInsideLongWords) {
  struct Case {
    const char* text;
    bool wrap;
    int lines;
    float width;
    std::vector<float> lineStarts;  // x of each line's first glyph box
  };
  const Case cases[] = {
      {"aaaa bbbb cc", true, 2, 90, {1, 1}}, {"aaaa bbbb", true, 1, 90, {1}}, {"aaaaaaaaaaaa", true, 2, 100, {1, 1}},
      {"aaaaaaaaaaaa", false, 1, 120, {1}},  {"a\n\nb", true, 3, 10, {1, 1}}, {"aaaa   bbbb cc", true, 2, 70, {1, 1}},
  };
  for (const Case& c : cases) {
    TextSettings s = Size10();
    s.Wrap = c.wrap;
    const TextLayout t = Lay(c.text, s);
    EXPECT_EQ(t.Lines, c.lines) << c.text;
    EXPECT_EQ(t.Width, c.width) << c.text;
    EXPECT_EQ(t.Height, 12.0f * c.lines) << c.text;
    std::vector<float> starts;
    float lastBaseline = 1e9f;
    for (const PlacedGlyph& g : t.Glyphs) {
      // Ink starts on the baseline, so a box lower than the one before begins a new line; the huge
      // start value makes the first glyph count. An empty line has no glyph, hence two starts for
      // the three lines of "a\n\nb".
      if (g.Box.Min.y < lastBaseline) starts.push_back(g.Box.Min.x);
      lastBaseline = g.Box.Min.y;
    }
    EXPECT_EQ(starts, c.lineStarts) << c.text;
  }
  const TextLayout blank = Lay("a\n\nb", Size10());
  // 100 - ascent 8 - two line skips of 12.
  EXPECT_EQ(blank.Glyphs.back().Box.Min.y, 68) << "the empty line takes its height";
}

TEST_F(TextLayoutTest, AlignsLinesInTheRectangle) {
  struct Case {
    TextAnchor anchor;
    Vec2 firstGlyph;  // bottom-left of the first box
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, {1, 92}},  {TextAnchor::UpperCenter, {41, 92}},  {TextAnchor::UpperRight, {81, 92}},
      {TextAnchor::MiddleLeft, {1, 48}}, {TextAnchor::MiddleCenter, {41, 48}}, {TextAnchor::MiddleRight, {81, 48}},
      {TextAnchor::LowerLeft, {1, 4}},   {TextAnchor::LowerCenter, {41, 4}},   {TextAnchor::LowerRight, {81, 4}},
  };
  for (const Case& c : cases) {
    TextSettings s = Size10();
    s.Alignment = c.anchor;
    const TextLayout t = Lay("ab  ", s);  // trailing spaces take no room
    EXPECT_EQ(t.Glyphs.front().Box.Min, c.firstGlyph) << static_cast<int>(c.anchor);
  }
  TextSettings s = Size10();
  s.Alignment = TextAnchor::LowerCenter;
  const TextLayout offset = Lay("ab", s, {{200, 300}, {300, 320}});
  // 200 + 40 + 1 across and 300 + 4 up: the rectangle's corner is added to the aligned position.
  EXPECT_EQ(offset.Glyphs.front().Box.Min, Vec2(241, 304));
}

TEST_F(TextLayoutTest, KerningLineSpacingAndBoldChangeThePlacing) {
  EXPECT_EQ(Lay("AV", Size10()).Glyphs[1].Box.Min.x, 9) << "pen at 10 - 2";
  TextSettings spaced = Size10();
  spaced.LineSpacing = 2.0f;
  const TextLayout t = Lay("a\nb", spaced);
  EXPECT_EQ(t.Glyphs[1].Box.Min.y, 68);
  EXPECT_EQ(t.Height, 48);
  TextSettings bold = Size10();
  bold.Bold = true;
  // The bold advance is 12, plus 1 to the ink.
  EXPECT_EQ(Lay("ab", bold).Glyphs[1].Box.Min.x, 13);
}

TEST_F(TextLayoutTest, RunsOfOtherSizesAndColoursShareALine) {
  TextSettings s = Size10();
  s.Color = {1, 1, 1, 0.5f};
  const std::vector<TextSpan> spans = {{"a", false, std::nullopt, std::nullopt}, {"b", false, 20.0f, Rgba(1, 0, 0, 1)}};
  const TextLayout t = TextLayout::Build(spans, s, {{0, 0}, {100, 100}}, 1.0f, font);
  ASSERT_EQ(t.Glyphs.size(), 2u);
  EXPECT_EQ(t.Height, 24);                                 // the larger run's line skip
  // The size 20 run has ascent 16, so the shared baseline is 100 - 16 = 84.
  EXPECT_EQ(t.Glyphs[0].Box, (UiRect{{1, 84}, {9, 92}}));  // on the larger run's baseline
  EXPECT_EQ(t.Glyphs[1].Box, (UiRect{{12, 84}, {28, 100}}));
  EXPECT_EQ(t.Glyphs[0].Color, Rgba(1, 1, 1, 0.5f));
  EXPECT_EQ(t.Glyphs[1].Color, Rgba(1, 0, 0, 0.5f)) << "a colour run keeps the label's alpha";
}

TEST_F(TextLayoutTest, FontsAreAskedForAtScreenPixelsAndPlacedInCanvasUnits) {
  TextSettings s = Size10();
  const TextLayout t = Lay("ab", s, {{0, 0}, {100, 100}}, 2.5f);
  // Size 10 at scale 2.5 is 25 pixels; dividing the font's answers by 2.5 gives the same boxes as
  // at scale 1, up to rounding.
  EXPECT_THAT(font.sizes, ::testing::ElementsAre(25));
  const UiRect box = t.Glyphs[1].Box;
  EXPECT_NEAR(box.Min.x, 11, 1e-4f);
  EXPECT_NEAR(box.Max.x, 19, 1e-4f);
  EXPECT_NEAR(box.Min.y, 92, 1e-4f);
  EXPECT_NEAR(box.Max.y, 100, 1e-4f);
}

// A huge size on a large screen would ask the font for a glyph bitmap without bound.
TEST_F(TextLayoutTest, GlyphsAreRasterisedAtMostMaxPixelSizeHighAndScaledUp) {
  TextSettings s = Size10();
  s.FontSize = 1000;
  // Size 1000 at scale 4 would need 4000 pixels.
  const TextLayout t = Lay("a", s, {{0, 0}, {5000, 5000}}, 4.0f);
  EXPECT_THAT(font.sizes, ::testing::ElementsAre(TextLayout::MaxPixelSize));
  EXPECT_NEAR(t.Glyphs[0].Box.Max.x - t.Glyphs[0].Box.Min.x, 800, 1e-2f);  // 0.1 to 0.9 of the size
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
  // Sequences of one, two, three and four bytes.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");
  // The x is no continuation byte, so it is kept and not swallowed by the broken sequence.
  EXPECT_EQ(DecodeUtf8("\xC3x"), U"\uFFFDx");
  // Each byte of a refused sequence gives its own replacement character.
  EXPECT_EQ(DecodeUtf8("\xC0\x80"), U"\uFFFD\uFFFD") << "an overlong form";
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80z"), U"\uFFFD\uFFFD\uFFFDz") << "a surrogate";
}

}  // namespace
}  // namespace Engine
