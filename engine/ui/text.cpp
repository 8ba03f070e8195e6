/*
 * Holds a label's text and style, measures it, and turns it into glyph quads. Changes made through
 * the setters mark both the mesh and the fitted height as out of date. LateUpdate then adjusts the
 * RectNode when height fitting is on, and PopulateMesh lays the text out against the shared glyph
 * atlas. Both go through TextLayout::Build, which takes glyphs from the font library and so can
 * change the atlas; the label therefore remembers the atlas epoch and height its mesh was built
 * with, and MeshOutdated compares them.
 */
#include "engine/ui/text.h"

#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_system.h"

namespace Engine {
namespace {

// Decode casts an index here straight to TextAnchor, so the order must match the enum: LowerLeft
// is 6 in both.
constexpr std::array<std::string_view, 9> AnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

REGISTER_COMPONENT(Text, "Text");

TextAnchor FieldCodec<TextAnchor>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (value.is_string()) {
    for (std::size_t i = 0; i < AnchorNames.size(); ++i) {
      if (value.get<std::string>() == AnchorNames[i]) return static_cast<TextAnchor>(i);
    }
  }
  reader.Fail(
      "expected one of \"UpperLeft\", \"UpperCenter\", \"UpperRight\", \"MiddleLeft\", \"MiddleCenter\", "
      "\"MiddleRight\", \"LowerLeft\", \"LowerCenter\", \"LowerRight\", got " +
      value.dump());
}

void Text::ReadFields(FieldReader& reader) {
  Graphic::ReadFields(reader);
  reader.Read("_text", _text);
  if (reader.Read("_fontSize", _settings.FontSize) && !RichText::InSizeRange(_settings.FontSize)) {
    reader.Fail("_fontSize", fmt::format("must be from {} to {} canvas units", RichText::MinSize, RichText::MaxSize));
  }
  reader.Read("_bold", _settings.Bold);
  reader.Read("_alignment", _settings.Alignment);
  reader.Read("_wrap", _settings.Wrap);
  reader.Read("_richText", _richText);
  reader.Read("_lineSpacing", _settings.LineSpacing);
  reader.Read("_fitHeight", _fitHeight);
}

template <typename T>
void Text::Change(T& field, const T& value) {
  if (field == value) return;
  field = value;
  _fitStale = true;
  SetVerticesDirty();
}

void Text::SetText(std::string text) { Change(_text, text); }
void Text::SetBold(bool bold) { Change(_settings.Bold, bold); }
void Text::SetAlignment(TextAnchor alignment) { Change(_settings.Alignment, alignment); }
void Text::SetWrap(bool wrap) { Change(_settings.Wrap, wrap); }
void Text::SetRichTextEnabled(bool enabled) { Change(_richText, enabled); }
void Text::SetLineSpacing(float spacing) { Change(_settings.LineSpacing, spacing); }
void Text::SetFitHeight(bool fit) { Change(_fitHeight, fit); }

void Text::SetFontSize(float size) {
  if (!RichText::InSizeRange(size)) {
    Log::Warningf("Text on '{}': font size {} refused, it must be from {} to {}", Owner().Name(), size,
                  RichText::MinSize, RichText::MaxSize);
    return;
  }
  Change(_settings.FontSize, size);
}

std::vector<TextSpan> Text::Spans() const {
  if (_richText) return RichText::Parse(_text);
  TextSpan plain;
  plain.Text = _text;
  return {plain};
}

TextSettings Text::Settings() const {
  TextSettings settings = _settings;
  // The colour is kept by Graphic, not in _settings, so it is filled in for each layout.
  settings.Color = Color();
  return settings;
}

float Text::HeightIn(const UiRect& rect, float scaleFactor) const {
  return TextLayout::Build(Spans(), Settings(), rect, scaleFactor, UiSystem::Current().Fonts()).Height;
}

// The layout is thrown away; it is built for its side effect of bringing glyphs into the atlas.
void Text::WarmGlyphs() const {
  std::vector<TextSpan> spans = Spans();
  TextSpan digits;
  digits.Text = "0123456789";
  spans.push_back(std::move(digits));
  TextLayout::Build(spans, Settings(), CanvasLayout::PlacementOf(Owner()).Rect, CanvasLayout::ScaleFactorOf(Owner()),
                    UiSystem::Current().Fonts());
}

float Text::PreferredHeight() const {
  return HeightIn(CanvasLayout::PlacementOf(Owner()).Rect, CanvasLayout::ScaleFactorOf(Owner()));
}

UiTextureRef Text::MainTexture() const { return {nullptr, &UiSystem::Current().Fonts().Atlas()}; }

// Texture coordinates are divided by the atlas height, so growth alone spoils them: row 256 is at
// 0.5 of 512 rows but at 0.25 of 1024.
bool Text::MeshOutdated() const {
  const GlyphAtlas& atlas = UiSystem::Current().Fonts().Atlas();
  return atlas.Epoch() != _builtEpoch || atlas.Height() != _builtAtlasHeight;
}

void Text::PopulateMesh(UiMesh& mesh, const UiMeshContext& context) {
  FontLibrary& fonts = UiSystem::Current().Fonts();
  const GlyphAtlas& atlas = fonts.Atlas();
  const std::vector<TextSpan> spans = Spans();
  TextLayout layout;
  // A text that makes the atlas start over loses the glyphs it placed before: once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // An epoch unchanged across Build means that the glyph rectangles come from one atlas state;
    // the second result is kept either way.
    const std::uint64_t epoch = atlas.Epoch();
    layout = TextLayout::Build(spans, Settings(), context.Rect, context.ScaleFactor, fonts);
    if (atlas.Epoch() == epoch) break;
  }
  // Read after the layout, since Build may have restarted or enlarged the atlas.
  _builtEpoch = atlas.Epoch();
  _builtAtlasHeight = atlas.Height();
  const float w = static_cast<float>(GlyphAtlas::Width);
  const float h = static_cast<float>(atlas.Height());
  // The v axis is flipped: in an atlas 100 high, a glyph at Y 10 with H 20 gets 0.3 at its bottom
  // and 0.1 at its top.
  for (const PlacedGlyph& g : layout.Glyphs) {
    // Atlas row Y holds the glyph's top row.
    const UiRect uv{{g.Atlas.X / w, (g.Atlas.Y + g.Atlas.H) / h}, {(g.Atlas.X + g.Atlas.W) / w, g.Atlas.Y / h}};
    mesh.AddQuad(g.Box, uv, g.Color);
  }
}

void Text::LateUpdate() {
  RectNode* rect = _fitHeight ? GetComponent<RectNode>() : nullptr;
  if (rect == nullptr) return;
  const UiRect r = rect->Rect();
  const float scale = CanvasLayout::ScaleFactorOf(Owner());
  // The height is left out of the test because the fit itself changes it.
  if (!_fitStale && r.Width() == _fitted.Rect.Width() && scale == _fitted.ScaleFactor) return;
  const float height = HeightIn(r, scale);
  _fitStale = false;
  _fitted = {r, scale};
  // The difference goes onto the size delta, since the anchors may supply part of the height: a
  // 100-high rectangle with delta 20 and text of 130 gets delta 50.
  if (std::abs(height - r.Height()) > 0.01f)
    rect->SetSizeDelta({rect->SizeDelta().x, rect->SizeDelta().y + height - r.Height()});
}

}  // namespace Engine
