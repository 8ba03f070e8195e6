// A label: text in DejaVu Sans laid out in its rectangle (text_layout.h), with the rich-text
// subset (rich_text.h) unless turned off. Each visible character is one quad of six
// vertices, in reading order, coloured by its run (a <color> run keeps the label's alpha).
// Glyphs are rasterised at the canvas's pixel size, so text stays sharp under the scaler.
//
// Template fields of "Text" (defaults in brackets):
//   "_text" [""], "_fontSize" [36] (canvas units, above 0), "_bold" [false],
//   "_alignment" ["UpperLeft"]: "UpperLeft" | "UpperCenter" | "UpperRight" | "MiddleLeft" |
//       "MiddleCenter" | "MiddleRight" | "LowerLeft" | "LowerCenter" | "LowerRight",
//   "_wrap" [true] (break lines at the rectangle's width), "_richText" [true],
//   "_lineSpacing" [1], "_fitHeight" [false] (the RectNode's height follows the text's, set
//   in LateUpdate, so that a long text as a scroll view's content scrolls), and "_color",
//   "_raycastTarget".
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace Engine {

template <>
struct FieldCodec<TextAnchor> {
  static TextAnchor Decode(const nlohmann::json& value, FieldReader& reader);
};

class Text : public Graphic {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  float FontSize() const { return _settings.FontSize; }
  // Sizes at or below 0 are refused with a warning.
  void SetFontSize(float size);
  bool Bold() const { return _settings.Bold; }
  void SetBold(bool bold);
  TextAnchor Alignment() const { return _settings.Alignment; }
  void SetAlignment(TextAnchor alignment);
  bool Wrap() const { return _settings.Wrap; }
  void SetWrap(bool wrap);
  bool RichTextEnabled() const { return _richText; }
  void SetRichTextEnabled(bool enabled);
  float LineSpacing() const { return _settings.LineSpacing; }
  void SetLineSpacing(float spacing);
  // The RectNode's height follows the text's, each frame before drawing.
  bool FitHeight() const { return _fitHeight; }
  void SetFitHeight(bool fit);

  // The runs the text shows: parsed rich text, or the whole text as one run.
  std::vector<TextSpan> Spans() const;
  // The height all lines need at the rectangle's current width, in canvas units.
  float PreferredHeight() const;
  // Rasterises the glyphs of the text as it stands into the atlas, also while the label is
  // hidden, so that showing it later costs its frame none; and the digits in the label's own
  // style, which a number it shows (a score, a count) brings one new glyph at a time.
  void WarmGlyphs() const;

  UiTextureRef MainTexture() const override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;
  bool MeshOutdated() const override;
  // Fits the RectNode's height to the text before the frame is drawn.
  void LateUpdate() override;

 private:
  TextSettings Settings() const;
  float HeightIn(const UiRect& rect, float scaleFactor) const;
  // Sets a field and rebuilds when the value differs.
  template <typename T>
  void Change(T& field, const T& value);

  std::string _text;
  TextSettings _settings;
  bool _richText = true;
  bool _fitHeight = false;
  bool _fitStale = true;
  UiMeshContext _fitted;  // the rectangle and scale the height was fitted at
  std::uint64_t _builtEpoch = 0;
  int _builtAtlasHeight = 0;
};

}  // namespace Engine
