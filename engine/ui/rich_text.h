// The rich-text subset of labels: <b>bold</b>, <color=#RRGGBB>colour</color> (or
// #RRGGBBAA), <size=N>size in canvas units</size> (N a plain decimal from MinSize to
// MaxSize), nested in any order. A tag that is unknown or malformed, that is never closed, or
// whose closing tag comes while a tag opened inside it is still open, is shown as text, as
// written. Parsing takes time linear in the text's length, whatever it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/rgba.h"

namespace Engine {

// A run of text in one style; unset values are the label's own.
struct TextSpan {
  std::string Text;
  bool Bold = false;
  std::optional<float> Size;
  std::optional<Rgba> Color;
  bool operator==(const TextSpan&) const = default;
};

class RichText {
 public:
  static constexpr float MinSize = 1.0f;
  static constexpr float MaxSize = 1000.0f;
  // Whether a size in canvas units lies in that range: for tags and for a label's own size.
  static bool InSizeRange(float size) { return size >= MinSize && size <= MaxSize; }

  // The runs of one style, in order; neighbouring runs of the same style are merged and
  // empty runs dropped.
  static std::vector<TextSpan> Parse(std::string_view text);
};

}  // namespace Engine
