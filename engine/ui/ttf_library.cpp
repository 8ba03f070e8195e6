#include "engine/ui/ttf_library.h"

#include <optional>

#include "engine/core/log.h"

namespace Engine {
namespace {

std::optional<TtfLibrary> Start() {
  if (TTF_Init() != 0) {
    Log::Errorf("text: SDL2_ttf does not start ({}); labels stay empty", TTF_GetError());
    return std::nullopt;
  }
  TtfLibrary lib;
  lib.OpenFontRW = &TTF_OpenFontRW;
  lib.CloseFont = &TTF_CloseFont;
  lib.FontAscent = &TTF_FontAscent;
  lib.FontDescent = &TTF_FontDescent;
  lib.FontLineSkip = &TTF_FontLineSkip;
  lib.GlyphMetrics32 = &TTF_GlyphMetrics32;
  lib.KerningSizeGlyphs32 = &TTF_GetFontKerningSizeGlyphs32;
  lib.RenderGlyph32Blended = &TTF_RenderGlyph32_Blended;
  return lib;
}

}  // namespace

const TtfLibrary* TtfLibrary::Get() {
  // Started once and kept for the process: fonts of any runtime may use it.
  static const std::optional<TtfLibrary> library = Start();
  return library ? &*library : nullptr;
}

}  // namespace Engine
