/*
 * Turns marked-up text into styled runs by way of a token list. Tokenize cuts the text into plain
 * pieces and well-formed tags, MatchTags marks the tags that pair up, and Parse walks the tokens
 * with a bold counter and two stacks for colour and size. The order matters: Parse pops its stacks
 * without checking them and relies on the marks. Tokens are views into the caller's text, while
 * the spans own copies of their characters. A tag that fails a step falls through as text.
 */
#include "engine/ui/rich_text.h"

#include <cstdlib>
#include <string>

namespace Engine {
namespace {

enum class TagKind { Bold, Color, Size };

// For a tag, Text includes the angle brackets, so an unmatched one can be output unchanged. Size
// and Color carry a meaning only on opening tags.
struct Token {
  std::string_view Text;  // as written
  bool IsTag = false;
  bool Closing = false;
  TagKind Kind = TagKind::Bold;
  float Size = 0.0f;
  Rgba Color{1.0f};
  bool Valid = false;  // a tag matched with its partner
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length is tested first, so text[0] is not read from an empty view. Without an alpha pair the
// fourth channel keeps its 1; with "#00ff0080" the last pair gives 8 * 16 + 0 = 128, so alpha is
// 128 / 255.
std::optional<Rgba> ParseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t c = 0; c < (text.size() - 1) / 2; ++c) {
    const int hi = HexValue(text[1 + 2 * c]);
    const int lo = HexValue(text[2 + 2 * c]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Rgba(channels[0], channels[1], channels[2], channels[3]);
}

// The tag spelt by the text between '<' and '>', if it is one of ours.
std::optional<Token> ParseTag(std::string_view inner) {
  Token t;
  t.IsTag = true;
  if (inner == "b" || inner == "/b") {
    t.Kind = TagKind::Bold;
    t.Closing = inner[0] == '/';
    return t;
  }
  if (inner == "/color" || inner == "/size") {
    t.Closing = true;
    t.Kind = inner == "/color" ? TagKind::Color : TagKind::Size;
    return t;
  }
  if (inner.starts_with("color=")) {
    const auto color = ParseHexColor(inner.substr(6));
    if (!color) return std::nullopt;
    t.Kind = TagKind::Color;
    t.Color = *color;
    return t;
  }
  if (inner.starts_with("size=")) {
    // strtof, not from_chars: not every standard library parses floats with the latter.
    const std::string number(inner.substr(5));
    // strtof alone would also take signs, exponents, "inf", "nan" and leading spaces; only digits
    // and points get through to it.
    const bool plain = !number.empty() && number.find_first_not_of("0123456789.") == std::string::npos;
    char* end = nullptr;
    const float size = plain ? std::strtof(number.c_str(), &end) : 0.0f;
    // strtof stops early on "1.2.3", so end falls short of the string's end. A number too large
    // for a float becomes infinity and fails the range test.
    if (!plain || end != number.c_str() + number.size() || !RichText::InSizeRange(size)) {
      return std::nullopt;
    }
    t.Kind = TagKind::Size;
    t.Size = size;
    return t;
  }
  return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t plainStart = 0;
  auto flushPlain = [&](std::size_t end) {
    // The guard keeps adjacent tags from leaving an empty token between them.
    if (end > plainStart) tokens.push_back({text.substr(plainStart, end - plainStart)});
  };
  // No tag holds a '<', so a '<' met before the '>' starts the next candidate: each character
  // is looked at once.
  std::size_t i = text.find('<');
  while (i != std::string_view::npos) {
    const std::size_t next = text.find_first_of("<>", i + 1);
    if (next == std::string_view::npos) break;
    if (text[next] == '<') {
      i = next;
      continue;
    }
    // A candidate that is no tag leaves plainStart alone, so its characters join the plain piece
    // around it.
    if (auto tag = ParseTag(text.substr(i + 1, next - i - 1))) {
      flushPlain(i);
      tag->Text = text.substr(i, next - i + 1);
      tokens.push_back(*tag);
      plainStart = next + 1;
    }
    i = text.find('<', next + 1);
  }
  flushPlain(text.size());
  return tokens;
}

// Marks the tags that open and close in proper nesting; the rest stay text.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.IsTag) continue;
    if (!t.Closing) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].Kind == t.Kind) {
      tokens[open.back()].Valid = true;
      t.Valid = true;
      open.pop_back();
    }
  }
}

}  // namespace

std::vector<TextSpan> RichText::Parse(std::string_view text) {
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);
  std::vector<TextSpan> spans;
  // Marked tags come in nested pairs, so bold never drops below 0 and each pop removes what its
  // own opening tag pushed.
  int bold = 0;
  std::vector<Rgba> colors;
  std::vector<float> sizes;
  for (const Token& t : tokens) {
    if (t.IsTag && t.Valid) {
      const int step = t.Closing ? -1 : 1;
      switch (t.Kind) {
        case TagKind::Bold:
          bold += step;
          break;
        case TagKind::Color:
          t.Closing ? colors.pop_back() : colors.push_back(t.Color);
          break;
        case TagKind::Size:
          t.Closing ? sizes.pop_back() : sizes.push_back(t.Size);
          break;
      }
      continue;
    }
    TextSpan style{{},
                   bold > 0,
                   sizes.empty() ? std::nullopt : std::optional(sizes.back()),
                   colors.empty() ? std::nullopt : std::optional(colors.back())};
    // Comparing with the last span also joins an unmatched tag to the text beside it, as both get
    // the same style.
    if (!spans.empty() && spans.back().Bold == style.Bold && spans.back().Size == style.Size &&
        spans.back().Color == style.Color) {
      spans.back().Text += t.Text;
    } else {
      style.Text = std::string(t.Text);
      spans.push_back(std::move(style));
    }
  }
  return spans;
}

}  // namespace Engine
