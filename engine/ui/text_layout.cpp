/*
 * Build flattens the runs into one list of characters, each pointing to the style of its run, and
 * BreakLines cuts that list into index ranges. A first pass over the lines measures them, and a
 * second places the glyphs, since alignment needs the total height and each line's width
 * beforehand. Metrics arrive in pixels and are turned into canvas units through the style.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

struct Style {
  bool Bold = false;
  int PixelSize = 1;
  float UnitsPerPixel = 1.0f;
  Rgba Color{1.0f};
  FontMetrics Metrics;  // canvas units
};

struct Char {
  char32_t Code = 0;
  int StyleIndex = 0;
  float Advance = 0.0f;  // canvas units
  float Kern = 0.0f;     // before this character, from the previous one of the same run
  GlyphMetrics Glyph;    // pixels
};

Style MakeStyle(bool bold, float size, const Rgba& color, float scaleFactor, IGlyphSource& glyphs) {
  Style s;
  s.Bold = bold;
  // At least 1 pixel, so that the division below is by no zero. Size 10 at scale 1.25 gives 13
  // pixels (12.5 rounded), and 10 / 13 units per pixel brings the text back to size 10.
  s.PixelSize = static_cast<int>(std::clamp(std::round(size * scaleFactor), 1.0f, float{TextLayout::MaxPixelSize}));
  s.UnitsPerPixel = size / static_cast<float>(s.PixelSize);
  s.Color = color;
  const FontMetrics px = glyphs.Metrics(bold, s.PixelSize);
  s.Metrics = {px.Ascent * s.UnitsPerPixel, px.Descent * s.UnitsPerPixel, px.LineSkip * s.UnitsPerPixel};
  return s;
}

// Half-open range of character indices; the newline or space at which a line breaks belongs to
// neither line.
struct Line {
  int Begin;
  int End;
};

float WidthOf(const std::vector<Char>& chars, int begin, int end) {
  float w = 0.0f;
  // The first character's kerning is left out, as its predecessor is not on this line. Build moves
  // the pen by the same rule, so measured and drawn widths agree.
  for (int i = begin; i < end; ++i) w += (i > begin ? chars[i].Kern : 0.0f) + chars[i].Advance;
  return w;
}

std::vector<Line> BreakLines(const std::vector<Char>& chars, bool wrap, float width) {
  std::vector<Line> lines;
  const int n = static_cast<int>(chars.size());
  int start = 0;
  int lastSpace = -1;
  float x = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Char& c = chars[i];
    if (c.Code == U'\n') {
      lines.push_back({start, i});
      start = i + 1;
      lastSpace = -1;
      x = 0.0f;
      continue;
    }
    float step = (i > start ? c.Kern : 0.0f) + c.Advance;
    // A line takes at least one character, however narrow the rectangle. Spaces never cause a
    // break but hang over the edge, and the small tolerance absorbs rounding in the summed widths.
    if (wrap && i > start && c.Code != U' ' && x + step > width + 0.001f) {
      const bool atSpace = lastSpace >= start;
      // With characters 10 wide and a width of 40, "ab cd" overflows at "d": the line is 0 to 2,
      // the next starts at 3, and x restarts at 10 for the "c" already passed. Without a space the
      // break falls before the current character.
      lines.push_back({start, atSpace ? lastSpace : i});
      start = atSpace ? lastSpace + 1 : i;
      lastSpace = -1;
      x = WidthOf(chars, start, i);
      // Computed again because the character may now be first on its line and lose its kerning.
      step = (i > start ? c.Kern : 0.0f) + c.Advance;
    }
    if (c.Code == U' ') lastSpace = i;
    x += step;
  }
  // Added even when empty, so an empty text has one line and a final newline opens another.
  lines.push_back({start, n});
  return lines;
}

// Column and Row rely on the enum listing three columns per row: LowerCenter is 7, so column 1 and
// row 2.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the number of bytes that follow; -1 marks a byte that
    // cannot start a character.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= text.size();
    if (extra < 0 || truncated) {
      out.push_back(Replacement);
      // Moves on by one byte only, so a valid character right after a broken start is kept; one
      // broken sequence can therefore give several replacements.
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for C3 A9 it leaves 3, and 3 shifted by 6 with 0x29
    // added gives U+00E9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Also refuses codes written in more bytes than they need (C0 80 would give 0, below 0x80),
    // surrogates and values past the Unicode range.
    if (!ok || code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(Replacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TextLayout TextLayout::Build(const std::vector<TextSpan>& spans, const TextSettings& settings, const UiRect& rect,
                             float scaleFactor, IGlyphSource& glyphs) {
  std::vector<Style> styles;
  std::vector<Char> chars;
  // The label's own style, used for the height of lines without characters.
  const Style base = MakeStyle(settings.Bold, settings.FontSize, settings.Color, scaleFactor, glyphs);
  for (const TextSpan& span : spans) {
    Rgba color = settings.Color;
    // The run's alpha is multiplied by the label's, so fading the label fades coloured runs too.
    if (span.Color) color = {span.Color->r, span.Color->g, span.Color->b, span.Color->a * settings.Color.a};
    styles.push_back(
        MakeStyle(settings.Bold || span.Bold, span.Size.value_or(settings.FontSize), color, scaleFactor, glyphs));
    const Style& s = styles.back();
    char32_t previous = 0;
    for (char32_t code : DecodeUtf8(span.Text)) {
      // Dropped so that a CR LF pair makes one line break.
      if (code == U'\r') continue;
      if (code == U'\t') code = U' ';
      Char c;
      c.Code = code;
      c.StyleIndex = static_cast<int>(styles.size()) - 1;
      // A newline keeps zero advance and an empty glyph, and the font is not asked for it.
      if (code != U'\n') {
        c.Glyph = glyphs.Glyph(s.Bold, s.PixelSize, code);
        c.Advance = c.Glyph.Advance * s.UnitsPerPixel;
        if (previous != 0) c.Kern = glyphs.Kerning(s.Bold, s.PixelSize, previous, code) * s.UnitsPerPixel;
      }
      previous = code == U'\n' ? 0 : code;
      chars.push_back(c);
    }
  }

  const std::vector<Line> lines = BreakLines(chars, settings.Wrap, rect.Width());
  struct LineBox {
    float Ascent;
    float Skip;
    float Width;
  };
  std::vector<LineBox> boxes;
  TextLayout layout;
  for (const Line& line : lines) {
    LineBox box{0.0f, 0.0f, 0.0f};
    int visibleEnd = line.Begin;
    for (int i = line.Begin; i < line.End; ++i) {
      const FontMetrics& m = styles[chars[i].StyleIndex].Metrics;
      box.Ascent = std::max(box.Ascent, m.Ascent);
      box.Skip = std::max(box.Skip, m.LineSkip);
      // Trailing spaces do not count towards the width, so centred and right-aligned lines are
      // placed by their last visible character.
      if (chars[i].Code != U' ') visibleEnd = i + 1;
    }
    if (line.End == line.Begin) box = {base.Metrics.Ascent, base.Metrics.LineSkip, 0.0f};
    box.Width = WidthOf(chars, line.Begin, visibleEnd);
    layout.Width = std::max(layout.Width, box.Width);
    layout.Height += box.Skip * settings.LineSpacing;
    boxes.push_back(box);
  }
  layout.Lines = static_cast<int>(lines.size());

  const int row = Row(settings.Alignment);
  // The top edge of the block: for a rectangle from y 0 to 100 and a height of 40 it is 100, 70 or
  // 40 for upper, middle and lower.
  float top = row == 0 ? rect.Max.y : row == 1 ? rect.Center().y + layout.Height * 0.5f : rect.Min.y + layout.Height;
  const int column = Column(settings.Alignment);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LineBox& box = boxes[k];
    // The line's largest ascent sets one baseline for runs of different sizes.
    const float baseline = top - box.Ascent;
    float pen = column == 0 ? rect.Min.x : column == 1 ? rect.Center().x - box.Width * 0.5f : rect.Max.x - box.Width;
    for (int i = lines[k].Begin; i < lines[k].End; ++i) {
      const Char& c = chars[i];
      if (i > lines[k].Begin) pen += c.Kern;
      // Blanks move the pen but add no quad.
      if (!c.Glyph.Ink.IsEmpty()) {
        const Style& s = styles[c.StyleIndex];
        const float u = s.UnitsPerPixel;
        layout.Glyphs.push_back({{{pen + c.Glyph.Ink.Min.x * u, baseline + c.Glyph.Ink.Min.y * u},
                                  {pen + c.Glyph.Ink.Max.x * u, baseline + c.Glyph.Ink.Max.y * u}},
                                 c.Glyph.Atlas,
                                 s.Color});
      }
      pen += c.Advance;
    }
    // The same step that was summed into Height, so the lines fill exactly the block that was
    // aligned.
    top -= box.Skip * settings.LineSpacing;
  }
  return layout;
}

}  // namespace Engine
