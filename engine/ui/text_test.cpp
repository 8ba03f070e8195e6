/*
 * Checks labels and the font library against real DejaVu glyphs, from metrics and wrapping to the
 * pixels in the atlas. Label tests build a small UI scene; several gather a frame and count six
 * vertices per visible character, and one turns the quads' texture coordinates back into atlas
 * rectangles to compare what lies there. Counters for rasterised glyphs, open sizes and process
 * descriptors show what work was done. Tests are skipped where SDL2_ttf does not start.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/font_library.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ttf_library.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TtfLibrary::Get() == nullptr) GTEST_SKIP() << "SDL2_ttf does not start here";
  }
};

TEST_F(FontTest, DejaVuGlyphsSitOnTheBaselineAndAreRasterisedOnce) {
  FontLibrary fonts;
  const FontMetrics m = fonts.Metrics(false, 40);
  EXPECT_GT(m.Ascent, m.Descent);
  EXPECT_GT(m.Descent, 0.0f);
  EXPECT_GE(m.LineSkip, m.Ascent + m.Descent - 1.0f);
  const GlyphMetrics h = fonts.Glyph(false, 40, U'H');
  EXPECT_NEAR(h.Ink.Min.y, 0.0f, 1.0f) << "no descender";
  EXPECT_NEAR(h.Ink.Max.y, 0.72f * 40, 2.0f) << "cap height";
  EXPECT_GT(h.Ink.Min.x, 0.0f);
  EXPECT_LE(h.Ink.Max.x, h.Advance);
  EXPECT_EQ(h.Atlas.W, static_cast<int>(h.Ink.Width()));
  EXPECT_LT(fonts.Glyph(false, 40, U'g').Ink.Min.y, -5.0f) << "a descender";
  EXPECT_TRUE(fonts.Glyph(false, 40, U' ').Ink.IsEmpty());
  EXPECT_GT(fonts.Glyph(true, 40, U'W').Advance, fonts.Glyph(false, 40, U'W').Advance);
  // Size is part of a glyph's identity: H at 40 again adds nothing to the counter, while H at 41
  // adds one.
  const int rasterised = fonts.GlyphsRasterised();
  fonts.Glyph(false, 40, U'H');
  EXPECT_EQ(fonts.GlyphsRasterised(), rasterised);
  fonts.Glyph(false, 41, U'H');
  EXPECT_EQ(fonts.GlyphsRasterised(), rasterised + 1);
  // The bitmap in the atlas is the glyph: ink at its middle row.
  const auto& pixels = fonts.Atlas().Pixels();
  // The middle row of an H crosses its bar, so a long run of texels there is above half coverage;
  // at another row just the two stems would show.
  const int middle = h.Atlas.Y + h.Atlas.H / 2;
  int inked = 0;
  for (int x = h.Atlas.X; x < h.Atlas.X + h.Atlas.W; ++x)
    inked += pixels[static_cast<std::size_t>(middle) * GlyphAtlas::Width + x] > 128;
  EXPECT_GT(inked, 10) << "the bar of the H";
}

class TextTest : public FontTest {
 protected:
  Text& Label(const std::string& content, Vec2 size) {
    Text& text = ui.Box("Label", UiRect::FromPositionSize({100, 100}, size)).AddComponent<Text>();
    text.SetText(content);
    return text;
  }
  Testing::UiTestScene ui;
};

TEST_F(TextTest, EachVisibleCharacterIsOneQuad) {
  Text& text = Label("Hi there <b>you</b>", {800, 200});
  UiFrame frame;
  frame.Gather();
  // Hi, there and you make 10 quads; with markup off, the seven characters of the two tags show
  // too, giving 17. Spaces give none.
  EXPECT_EQ(frame.Vertices.size(), 6u * 10);
  ASSERT_EQ(frame.Batches.size(), 1u);
  EXPECT_EQ(frame.Batches[0].Texture.Glyphs, &UiSystem::Current().Fonts().Atlas());
  text.SetRichTextEnabled(false);
  frame.Gather();
  EXPECT_EQ(frame.Vertices.size(), 6u * 17);
}

TEST_F(TextTest, PreferredHeightGrowsWithWrappedLinesAndLargerRuns) {
  Text& text = Label("one two three four", {2000, 100});
  text.SetFontSize(40);
  const float oneLine = text.PreferredHeight();
  EXPECT_NEAR(oneLine, 47, 2) << "DejaVu's line skip at 40";
  text.GetComponent<RectNode>()->SetSizeDelta({150, 100});  // a word a line
  EXPECT_NEAR(text.PreferredHeight(), 4 * oneLine, 0.01f);
  text.GetComponent<RectNode>()->SetSizeDelta({2000, 100});
  text.SetText("one <size=80>two</size>");
  EXPECT_GT(text.PreferredHeight(), 1.8f * oneLine);
}

TEST_F(TextTest, ASizeOutsideTheRangeIsRefusedWithAWarning) {
  Text& text = Label("words", {200, 100});
  text.SetFontSize(40);
  LogCapture log;
  for (float bad :
       {0.0f, 0.5f, 1000.5f, 3e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    text.SetFontSize(bad);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "must be from 1 to 1000"), 6);
  EXPECT_EQ(text.FontSize(), 40.0f);
}

TEST_F(TextTest, FittingTheHeightMakesALongTextScroll) {
  Image& view = ui.AddImage("View", UiRect::FromPositionSize({0, 400}, {1080, 1000}));
  ScrollView& scroll = view.Owner().AddComponent<ScrollView>();
  Text& text = ui.Box("Content", {}, &view.Owner()).AddComponent<Text>();
  RectNode& content = *text.GetComponent<RectNode>();
  // Anchored along the view's top edge with the pivot there, so added height extends downwards.
  content.SetAnchoring({{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
  scroll.SetContent(&content);
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "Line " + std::to_string(i) + "\n";
  text.SetText(longText);
  text.SetFitHeight(true);
  // Fitting happens in LateUpdate, so frames must run before the height is read.
  ui.env.runtime.RunFrames(2);
  EXPECT_NEAR(content.Rect().Height(), text.PreferredHeight(), 0.01f);
  EXPECT_GT(content.Rect().Height(), 2500.0f);
  // Position 0 is the bottom: the content's lower edge meets the view's, which starts at y 400.
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content.ScreenRect().Min.y, 400, 0.01f) << "scrolled to the last line";
}

TEST_F(FontTest, GlyphsAreRasterisedForTheScreenNotTheCanvas) {
  // On this 540 by 960 screen the scaler halves canvas units, so size 80 must use the 40-pixel
  // glyph.
  Testing::UiTestScene half({540, 960});
  half.canvasObject.AddComponent<CanvasScaler>();
  Text& text = half.Box("Label", UiRect::FromPositionSize({0, 0}, {1000, 200})).AddComponent<Text>();
  text.SetText("H");
  text.SetFontSize(80);
  UiFrame frame;
  frame.Gather();
  const GlyphMetrics atForty = UiSystem::Current().Fonts().Glyph(false, 40, U'H');
  ASSERT_EQ(frame.Vertices.size(), 6u);
  const float screenHeight = frame.Vertices[1].Position.y - frame.Vertices[0].Position.y;
  EXPECT_NEAR(screenHeight, static_cast<float>(atForty.Atlas.H), 0.01f) << "one texel a pixel";
}

// Open descriptors of this process.
long OpenDescriptors() {
  // The iterator itself holds a descriptor while counting; it is in every count and so cancels out
  // when two counts are compared.
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
}

TEST_F(FontTest, EverySizeIsAViewOnOneReadOfItsFaceAndFewSizesStayOpen) {
  const long before = OpenDescriptors();
  FontLibrary fonts;
  const FontMetrics first = fonts.Metrics(false, 40);
  for (int size = 1; size <= 1000; ++size) {
    fonts.Metrics(false, size);
    fonts.Metrics(true, size);
    fonts.Kerning(false, size, U'A', U'V');
  }
  EXPECT_EQ(OpenDescriptors(), before) << "a size holds a descriptor";
  EXPECT_EQ(fonts.OpenSizes(), FontLibrary::MaxOpenSizes);
  const FontMetrics again = fonts.Metrics(false, 40);  // closed since, and opened anew
  EXPECT_EQ(again.Ascent, first.Ascent);
  EXPECT_EQ(again.Descent, first.Descent);
  EXPECT_EQ(again.LineSkip, first.LineSkip);
}

// The atlas rectangle of each quad of a mesh, in pixels of an atlas `height` rows high.
std::vector<AtlasRect> QuadRects(const std::vector<UiVertex>& vertices, int height) {
  std::vector<AtlasRect> rects;
  const float w = static_cast<float>(GlyphAtlas::Width);
  const float h = static_cast<float>(height);
  // Six vertices make a quad; an incomplete group at the end is ignored and an empty mesh gives no
  // rectangles.
  for (std::size_t i = 0; i + 5 < vertices.size(); i += 6) {
    const Vec2 min = vertices[i].Uv;      // bottom-left: (X, Y + H)
    const Vec2 max = vertices[i + 2].Uv;  // top-right: (X + W, Y)
    // Rounding undoes the division in PopulateMesh: row 100 of 512 is stored as 0.1953125, and
    // times 512 gives 100 again. Plain truncation could lose a pixel where the quotient is
    // inexact.
    const int x = static_cast<int>(std::lround(min.x * w));
    const int y = static_cast<int>(std::lround(max.y * h));
    rects.push_back({x, y, static_cast<int>(std::lround(max.x * w)) - x, static_cast<int>(std::lround(min.y * h)) - y});
  }
  return rects;
}

bool Overlap(const AtlasRect& a, const AtlasRect& b) {
  // Strict comparisons let rectangles touch: one from X 0 with W 10 and one from X 10 do not
  // overlap.
  return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

std::vector<std::uint8_t> Bitmap(const GlyphAtlas& atlas, const AtlasRect& r) {
  std::vector<std::uint8_t> bitmap;
  for (int y = r.Y; y < r.Y + r.H; ++y) {
    // Rows are cut out one at a time because the atlas is wider than the glyph; the result no
    // longer depends on where the glyph lies, so two atlases can be compared.
    const auto row = atlas.Pixels().begin() + static_cast<std::ptrdiff_t>(y) * GlyphAtlas::Width;
    bitmap.insert(bitmap.end(), row + r.X, row + r.X + r.W);
  }
  return bitmap;
}

// A label of a thousand sizes overflows the atlas many times over. Before and after it on
// the canvas are two small labels: in every frame each rectangle a quad uses belongs to one
// glyph alone, the small labels show their own glyphs (no scraps of others), and within a
// few start-overs every label shows whole.
TEST_F(TextTest, AThousandSizesInOneLabelLeaveEveryLabelWhole) {
  Text& before = Label("Hello", {600, 100});
  before.SetFontSize(40);
  std::string many;
  for (int size = 1; size <= 1000; ++size) many += "<size=" + std::to_string(size) + ">W</size>";
  Label(many, {1000, 1700}).SetFontSize(10);
  Text& after = Label("World", {600, 100});
  after.SetFontSize(40);
  // A separate library that draws a few glyphs at size 40, so its atlas is not put under pressure
  // and its bitmaps can serve as the expected ones.
  FontLibrary reference;
  FontLibrary& fonts = UiSystem::Current().Fonts();
  const long descriptors = OpenDescriptors();
  auto shown = [&](Text& label) {
    const UiMesh& mesh =
        label.Mesh({CanvasLayout::PlacementOf(label.Owner()).Rect, CanvasLayout::ScaleFactorOf(label.Owner())});
    // The mesh is taken first, since building it can change the atlas height needed here.
    return QuadRects(mesh.Vertices, fonts.Atlas().Height());
  };
  int frame = 0;
  for (; frame < 8 * FontLibrary::StartOverFrames; ++frame) {
    UiFrame gathered;
    gathered.Gather();
    std::vector<AtlasRect> rects = QuadRects(gathered.Vertices, fonts.Atlas().Height());
    // Sorting by X comes first for the sweep below, and by the other fields so that equal
    // rectangles end up side by side for unique.
    std::sort(rects.begin(), rects.end(), [](const AtlasRect& a, const AtlasRect& b) {
      return std::tie(a.X, a.Y, a.W, a.H) < std::tie(b.X, b.Y, b.W, b.H);
    });
    // The two l's of Hello use the same rectangle, which is sharing and not an overlap.
    rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // The sweep stops at the first rectangle starting at or past this one's right edge; by the
      // sort order, later ones start no earlier.
      for (std::size_t j = i + 1; j < rects.size() && rects[j].X < rects[i].X + rects[i].W; ++j) {
        ASSERT_FALSE(Overlap(rects[i], rects[j])) << "frame " << frame << ": two glyphs share atlas pixels";
      }
    }
    for (Text* label : {&before, &after}) {
      const std::vector<AtlasRect> quads = shown(*label);
      const std::u32string text = label == &before ? U"Hello" : U"World";
      // Quads match characters by index, so bitmaps are compared just when the count fits; a label
      // still missing glyphs is passed over in this frame.
      for (std::size_t i = 0; i < quads.size() && quads.size() == text.size(); ++i) {
        const GlyphMetrics own = reference.Glyph(false, 40, text[i]);
        ASSERT_EQ(Bitmap(fonts.Atlas(), quads[i]), Bitmap(reference.Atlas(), own.Atlas))
            << "frame " << frame << ": a quad of \"" << label->GetText() << "\" shows another glyph";
      }
    }
    // Leaving early marks success: a loop that runs out ends with frame at its limit, which the
    // check below rejects.
    if (shown(before).size() == 5 && shown(after).size() == 5 && !fonts.Atlas().Full()) break;  // all placed
  }
  EXPECT_LT(frame, 8 * FontLibrary::StartOverFrames) << "a label stayed incomplete";
  EXPECT_LT(fonts.RasterLimit(), FontLibrary::MaxPixelSize);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

// A result screen is hidden until the stage is cleared: its glyphs go into the atlas when the
// scene loads, with the digits a number in the label would bring, and the frame that shows
// it, or a score counting in it, rasterises none.
TEST_F(FontTest, ASceneLoadRasterisesTheGlyphsOfItsHiddenLabelsAndTheirDigits) {
  Testing::UiTestScene ui;
  ui.env.assets.Write("Scenes/Result.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Clear", "active": false, "components": [{"type": "RectNode", "_sizeDelta": [900, 200]},
                    {"type": "Text", "_text": "STAGE <b>CLEAR</b>", "_fontSize": 90}]}]}]})");
  FontLibrary& fonts = UiSystem::Current().Fonts();
  const int before = fonts.GlyphsRasterised();
  ui.env.runtime.LoadSceneNow("Result");
  // No frame has run yet, so these glyphs can come from the load alone. A and E count twice, once
  // per face.
  const int atLoad = fonts.GlyphsRasterised();
  EXPECT_EQ(atLoad - before, 21)
      << "S, T, A, G, E, the space and the ten digits in the regular face; C, L, E, A, R in bold";
  SceneObject* clear = ui.env.runtime.Graph().FindByName("Clear");
  ASSERT_NE(clear, nullptr);
  clear->SetActive(true);
  ui.env.runtime.RunFrames(1);
  UiFrame frame;
  frame.Gather();
  EXPECT_EQ(frame.Vertices.size(), 10u * 6u) << "the label is shown";
  EXPECT_EQ(fonts.GlyphsRasterised(), atLoad) << "showing the label rasterised glyphs";
  // Plain text now: five letters and ten digits show, each already loaded in the regular face.
  clear->GetComponent<Text>()->SetText("STAGE 1234567890");
  ui.env.runtime.RunFrames(1);
  frame.Gather();
  EXPECT_EQ(frame.Vertices.size(), 15u * 6u) << "the number is shown";
  EXPECT_EQ(fonts.GlyphsRasterised(), atLoad) << "the number's digits were rasterised at the load";
}

}  // namespace
}  // namespace Engine
